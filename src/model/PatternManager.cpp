/*
 * Reads and writes a pattern's placement (scales, rotation, offset, flips, iname and clip-to-block
 * text) as the stream that follows its pattern stream. Version 2 is a run of tagged sections, each
 * a 32-bit type and a 32-bit size, opened by ExtendedBegin and closed by ExtendedEnd, both of size
 * 0. Version 1 is an untagged fixed sequence in the same float order, followed by flags and
 * 16-bit-length texts, some of which are read only to be discarded. The FloatFields table drives
 * the writer and both readers, so their float order cannot drift apart. ReadStreamExtended picks
 * the reader from `version`, and writing is done only in version 2.
 */
#include "model/PatternManager.h"

#include <cmath>
#include <iostream>

#include "model/BinaryStream.h"

namespace {

// Placement stream section types.
namespace section {
// These values are the tags stored on disk, so changing one makes existing streams unreadable.
enum Type : uint32_t {
  ExtendedBegin = 2,
  ExtendedEnd = 3,
  Scale = 9,
  ScaleX = 10,
  ScaleY = 11,
  Rotation = 12,
  OffsetX = 13,
  OffsetY = 14,
  FlipX = 15,
  FlipY = 16,
  IName = 17,
  ClipToBlock = 22,
};
}  // namespace section

// The readers of the older systems held these texts in fixed buffers.
const uint32_t MaxTextV2 = 1023;
const int16_t MaxTextV1 = 511;

// Prefix for every version 2 diagnostic.
const char* const V2 = "PatternManager::ReadStreamExtendedV2() ";

// The float fields of the placement, in the order both versions store them,
// with the value that replaces a NaN read.
const struct FloatField {
  uint32_t type;
  const char* name;
  float fallback;
  // `set` goes through the pattern's own setters rather than writing the field directly.
  float (*get)(const PatternManager&);
  void (*set)(PatternManager&, float);
} FloatFields[] = {
    {section::Scale, "Scale", 1, [](const PatternManager& p) { return p.scale; },
     [](PatternManager& p, float v) { p.SetScale(v, false); }},
    {section::ScaleX, "ScaleX", 1, [](const PatternManager& p) { return p.scalex; },
     [](PatternManager& p, float v) { p.SetScaleX(v); }},
    {section::ScaleY, "ScaleY", 1, [](const PatternManager& p) { return p.scaley; },
     [](PatternManager& p, float v) { p.SetScaleY(v); }},
    {section::Rotation, "Rotation", 0, [](const PatternManager& p) { return p.rotation; },
     [](PatternManager& p, float v) { p.SetRotation(v, false); }},
    {section::OffsetX, "OffsetX", 0, [](const PatternManager& p) { return p.offset.x; },
     [](PatternManager& p, float v) { p.SetOffsetX(v); }},
    {section::OffsetY, "OffsetY", 0, [](const PatternManager& p) { return p.offset.y; },
     [](PatternManager& p, float v) { p.SetOffsetY(v); }},
};

// A null result means the type is not a float section, and the reader then tries its switch.
const FloatField* FindFloatField(uint32_t type) {
  for (const FloatField& field : FloatFields)
    if (field.type == type) return &field;
  return nullptr;
}

// Layout: the type, the byte size 4, then the float.
void WriteFloatSection(std::ostream& out, uint32_t type, float value) {
  binarywrite::U32(out, type);
  binarywrite::U32(out, 4);
  binarywrite::F32(out, value);
}

// A flip is stored as a 16-bit 0 or 1 with size 2.
void WriteFlipSection(std::ostream& out, uint32_t type, bool value) {
  binarywrite::U32(out, type);
  binarywrite::U32(out, 2);
  binarywrite::I16(out, value ? 1 : 0);
}

// A float section of the placement stream: wrong sizes are refused, NaN is
// reported and replaced.
bool ReadFloatSection(StreamReader& in, uint32_t size, const char* field, float fallback,
                      float& value) {
  // The size is checked before reading, so a mis-sized section fails at once instead of putting
  // the stream out of step.
  if (size != 4) {
    std::cout << V2 << "Pattern::" << field << " section with wrong size\n";
    return false;
  }
  if (!in.ReadF32(value)) {
    std::cout << V2 << "Unable to read " << field << "\n";
    return false;
  }
  // The table's fallback replaces a NaN, e.g. a NaN Scale becomes 1 and a NaN OffsetX becomes 0.
  if (std::isnan(value)) {
    std::cout << V2 << "NAN on " << field << " read\n";
    value = fallback;
  }
  return true;
}

bool ReadFlipSection(StreamReader& in, uint32_t size, const char* field, bool& value) {
  int16_t raw;
  if (size != 2) {
    std::cout << V2 << "Pattern::" << field << " section with wrong size\n";
    return false;
  }
  if (!in.ReadI16(raw)) {
    std::cout << V2 << "Unable to read " << field << "\n";
    return false;
  }
  // Any nonzero value counts as set.
  value = raw != 0;
  return true;
}

bool ReadTextSection(StreamReader& in, uint32_t size, const char* message, std::string& text) {
  // A size above 1023 is refused before any bytes are read.
  if (size > MaxTextV2 || !in.ReadText(size, text)) {
    std::cout << V2 << message;
    return false;
  }
  return true;
}

}  // namespace

PatternManager::PatternManager()
    : PointManager(PointManagerType::PatternManager), copy(false), locked(false) {}

PatternManager::PatternManager(PointManager* source, float dx, float dy)
    : PointManager(PointManagerType::PatternManager), copy(true), locked(false) {
  // With a null source the pattern stays empty but is still marked as a copy.
  if (source) DuplicateFrom(*source, dx, dy);
}

PatternManager::~PatternManager() {}

int PatternManager::Init() {
  PointManager::Init();
  // The base Init runs first, and then the copy mark is cleared.
  copy = false;
  return 0;
}

int PatternManager::WriteStreamExtendedV2(std::ostream& out) {
  binarywrite::U32(out, section::ExtendedBegin);
  // The reader refuses an ExtendedBegin whose size is not 0.
  binarywrite::U32(out, 0);
  for (const FloatField& field : FloatFields) {
    WriteFloatSection(out, field.type, field.get(*this));
    if (!out.good()) {
      std::cout << "Unable to write out " << field.name << "\n";
      return -1;
    }
  }
  WriteFlipSection(out, section::FlipX, flipx);
  if (!out.good()) {
    std::cout << "Unable to write out FlipX\n";
    return -1;
  }
  WriteFlipSection(out, section::FlipY, flipy);
  if (!out.good()) {
    std::cout << "Unable to write out FlipY\n";
    return -1;
  }
  binarywrite::U32(out, section::IName);
  binarywrite::Text(out, GetIName());
  binarywrite::U32(out, section::ClipToBlock);
  binarywrite::Text(out, clipToBlock);
  binarywrite::U32(out, section::ExtendedEnd);
  binarywrite::U32(out, 0);
  // IName, ClipToBlock and the end section are checked together, so a failure here does not say
  // which one failed.
  if (!out.good()) {
    std::cout << "Unable to write out IName and ClipToBlock\n";
    return -1;
  }
  return 0;
}

int PatternManager::ReadStreamExtended(std::istream& in) {
  // Versions other than 1 and 2 return -1 without reading anything.
  if (version == 1) return ReadStreamExtendedV1(in);
  if (version == 2) return ReadStreamExtendedV2(in);
  return -1;
}

int PatternManager::ReadStreamExtendedV2(std::istream& instream) {
  StreamReader in(instream);
  uint32_t type = 0, size = 0;
  in.ReadU32(type);
  in.ReadU32(size);
  // Both reads are judged by one stream check, so a short stream and a wrong tag give the same
  // message.
  if (!in.Good() || type != section::ExtendedBegin) {
    std::cout << V2 << "Stream does not begin with PatternExtendedBegin, abort\n";
    return -1;
  }
  if (size != 0) {
    std::cout << V2 << "PatternExtendedBegin section size != 0\n";
    return -1;
  }
  // Sections may come in any order, and a repeated one overrides the earlier value; a stream that
  // ends before ExtendedEnd fails.
  for (;;) {
    if (!in.ReadU32(type) || !in.ReadU32(size)) {
      std::cout << V2 << "Stream ended before its end section\n";
      return -1;
    }
    // Float sections are looked up in the table first; the switch handles only the rest.
    if (const FloatField* field = FindFloatField(type)) {
      float value;
      if (!ReadFloatSection(in, size, field->name, field->fallback, value)) return -1;
      field->set(*this, value);
      continue;
    }
    bool flag;
    std::string text;
    switch (type) {
      case section::ExtendedEnd:
        return 0;
      case section::FlipX:
        if (!ReadFlipSection(in, size, "FlipX", flag)) return -1;
        SetFlipX(flag, false);
        break;
      case section::FlipY:
        if (!ReadFlipSection(in, size, "FlipY", flag)) return -1;
        SetFlipY(flag);
        break;
      case section::IName:
        if (!ReadTextSection(in, size, "Pattern::IName error while reading iname\n", text))
          return -1;
        // iname is assigned only after the read succeeds.
        iname = text;
        break;
      case section::ClipToBlock:
        if (!ReadTextSection(in, size, "Pattern::ClipToBlock error while reading cliptoblock\n",
                             clipToBlock))
          return -1;
        break;
      default:
        // An unknown section is skipped by its size, so streams with sections this reader does not
        // know still load.
        if (!in.Skip(size)) {
          std::cout << V2 << "Error while processing Unknown section type, possible corrupted "
                             "pattern, stream bad\n";
          return -1;
        }
    }
  }
}

namespace {

bool ReadShortV1(StreamReader& in, const char* message, int16_t& value) {
  if (in.ReadI16(value)) return true;
  std::cout << message;
  return false;
}

// A text with a 16-bit length; lengths the old fixed buffer could not hold
// are refused.
bool ReadTextV1(StreamReader& in, const char* sizemessage, const char* message,
                std::string& text) {
  int16_t length;
  if (!ReadShortV1(in, sizemessage, length)) return false;
  // Negative lengths and lengths above 511 are refused.
  if (length < 0 || length > MaxTextV1 || !in.ReadText(uint64_t(length), text)) {
    std::cout << message;
    return false;
  }
  return true;
}

}  // namespace

int PatternManager::ReadStreamExtendedV1(std::istream& instream) {
  StreamReader in(instream);
  // Version 1 has no tags or sizes: the six floats are read in table order, and NaN is not
  // replaced here.
  for (const FloatField& field : FloatFields) {
    float value;
    if (!in.ReadF32(value)) {
      std::cout << "Unable to read in " << field.name << "\n";
      return -1;
    }
    field.set(*this, value);
  }
  int16_t flag;
  if (!ReadShortV1(in, "Unable to read in FlipX\n", flag)) return -1;
  // Only a stored 1 applies the flip; any other value leaves it as it is.
  if (flag == 1) FlipX();
  if (!ReadShortV1(in, "Unable to read in FlipY\n", flag)) return -1;
  if (flag == 1) FlipY();
  std::string text;
  if (!ReadTextV1(in, "Unable to read IName size\n", "Unable to read IName\n", text)) return -1;
  iname = text;
  // LinkTo, LinkFrom and the four flags are read only to move past them; `locked` is not taken
  // from the stream.
  int16_t ignored;
  if (!ReadTextV1(in, "Unable to read LinkTo size\n", "Unable to read LinkTo\n", text) ||
      !ReadShortV1(in, "Unable to read LinkToStart\n", ignored) ||
      !ReadTextV1(in, "Unable to read LinkFrom size\n", "Unable to read LinkFrom\n", text) ||
      !ReadShortV1(in, "Unable to read LinkFromStart\n", ignored) ||
      !ReadShortV1(in, "Unable to read isLink\n", ignored) ||
      !ReadShortV1(in, "Unable to read locked\n", ignored))
    return -1;
  if (!ReadTextV1(in, "Unable to read clipToBlock string size\n", "Unable to read clipToBlock\n",
                  text))
    return -1;
  // Version 1 sets the clip text through SetClipToBlock, whereas version 2 writes the field
  // directly.
  SetClipToBlock(text);
  return 0;
}

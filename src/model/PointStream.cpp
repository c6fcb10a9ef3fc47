/*
 * Writes and reads the binary pattern format. Each stream opens with a 16-byte text header naming
 * the version. Version 2 then has a run of sections, each a 32-bit type and a 32-bit size, from
 * PatternBegin to PatternEnd; version 1 has a fixed layout of texts and a count of point records.
 * Point lists are stored as flat runs of (x, y) float records, with one marker record between
 * consecutive lists that carries the transition leaving the earlier list. WriteFile and LoadFile
 * wrap the stream functions for files, and ReadFileHeader only classifies a file by its header.
 */
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include <boost/iostreams/device/array.hpp>
#include <boost/iostreams/stream.hpp>

#include "model/BinaryStream.h"
#include "model/PointManager.h"
#include "mrlib/filesystem.h"
#include "mrlib/safefile.h"

using entities::Point;

namespace {

// ReadStream and TestHeader compare all 16 bytes, trailing spaces included, so a header must match
// exactly.
const char HeaderV1[] = "StitchV1        ";
const char HeaderV2[] = "StitchV2        ";
const unsigned HeaderSize = 16;

// Pattern stream section types.
enum Section : uint32_t {
  PatternBegin = 0,
  PatternEnd = 1,
  Name = 4,
  Description = 5,
  Opaque = 6,
  Points = 7,
  Comment = 8,
  ControlPointRecords = 27,
  EffectType = 28,
  EffectParamSection = 29,
};

// Texts longer than MaxText are refused on reading, and MaxRecordsV1 bounds the point count a
// version 1 stream may declare.
const uint32_t MaxText = 1023;
const uint32_t MaxEffectTypeWritten = 255;
const uint32_t MaxRecordsV1 = 1000000;

// A list's end is stored as one record whose coordinates hold the marker of
// the transition that leaves it.
float MarkerOf(TransitionType::TransitionType t) {
  // Any transition other than the three listed, such as Hidden, is written as 13000, which a
  // points section reads back as Continuous.
  switch (t) {
    case TransitionType::Continuous: return 10000;
    case TransitionType::TieOff: return 11000;
    case TransitionType::JumpStitch: return 12000;
    default: return 13000;
  }
}

struct Marker {
  float value;
  TransitionType::TransitionType transition;
  bool keepslast;  // control lists: the list before keeps its transition
};
// The read-side counterpart of MarkerOf; the 13000 marker starts a new control list without
// touching the transition of the list it closes.
const Marker Markers[] = {
    {10000, TransitionType::Continuous, false},
    {11000, TransitionType::TieOff, false},
    {12000, TransitionType::JumpStitch, false},
    {13000, TransitionType::Continuous, true},
};

const Marker* FindMarker(float x) {
  // A record whose x lies within 1 of a marker value is a list break whatever its y: x = 11000.4
  // reads as a TieOff break, so a genuine point with such an x would also be read as a break.
  for (const Marker& m : Markers)
    if (std::fabs(x - m.value) < 1) return &m;
  return nullptr;
}

uint32_t RecordCount(const std::vector<PointList>& lists) {
  uint32_t count = 0;
  for (const PointList& list : lists) count += list.size();
  // One record per point plus one marker between each pair of lists: lists of 3 and 2 points give
  // 3 + 2 + 1 = 6 records, and no lists give 0.
  return lists.empty() ? 0 : count + uint32_t(lists.size()) - 1;
}

void WritePointRecords(std::ostream& out, uint32_t type, const std::vector<PointList>& lists) {
  binarywrite::U32(out, type);
  // The size field holds four times the record count, not the eight bytes written per record;
  // ReadPointRecords divides it by 4 to get the count back.
  binarywrite::U32(out, 4 * RecordCount(lists));
  for (unsigned k = 0; k < lists.size(); k++) {
    for (const Point& p : lists[k]) {
      binarywrite::F32(out, p.x);
      binarywrite::F32(out, p.y);
    }
    // No marker follows the last list, so that list's own transition is not stored.
    if (k + 1 < lists.size()) {
      float marker = MarkerOf(lists[k].TransType());
      binarywrite::F32(out, marker);
      binarywrite::F32(out, marker);
    }
  }
}

void WriteTextSection(std::ostream& out, uint32_t type, const std::string& text) {
  binarywrite::U32(out, type);
  binarywrite::Text(out, text);
}

bool ReadHeader(std::istream& in, char* header) {
  in.read(header, HeaderSize);
  return in.good() && unsigned(in.gcount()) == HeaderSize;
}

}  // namespace

int PointManager::WriteStreamV2(std::ostream& out) {
  std::cout << "PointManager::WriteStreamV2()  epoints.size(): " << epoints.size()
            << "  points.size(): " << points.size() << "\n";
  if (effecttype.size() > MaxEffectTypeWritten) {
    std::cout << "PointManager::WriteStreamV2() Generator name longer than "
              << MaxEffectTypeWritten << " bytes, not written\n";
    return -1;
  }
  OptimizePoints(0.5);
  // A pattern with control points but no points yet is forced through CalcTrans, which fills
  // points when a generator is set, because only the points themselves go into the Points section.
  if (!epoints.empty() && points.empty()) {
    std::puts("RUNNING CALCTRNS");
    tainted = true;
    CalcTrans(0);
  }
  out.write(HeaderV2, HeaderSize);
  if (binarywrite::Failed(out, "Wrote the wrong size header\n")) return -1;

  binarywrite::U32(out, PatternBegin);
  binarywrite::U32(out, 0);
  if (binarywrite::Failed(out, "Unable to write out PatternBegin\n")) return -1;
  WriteTextSection(out, Name, name);
  if (binarywrite::Failed(out, "Unable to write out Pattern Name\n")) return -1;
  // Optional sections (description, opaque word, generator name, control points, parameters,
  // comment) are written only when they hold something.
  if (!desc.empty()) {
    WriteTextSection(out, Description, desc);
    if (binarywrite::Failed(out, "Error writing out description\n")) return -1;
  }
  if (opaqueword != 0) {
    binarywrite::U32(out, Opaque);
    binarywrite::U32(out, 4);
    binarywrite::U32(out, opaqueword);
    if (binarywrite::Failed(out, "Error writing out opaque value\n")) return -1;
  }
  WritePointRecords(out, Points, points);
  if (binarywrite::Failed(out, "Error writing out pattern points\n")) return -1;
  std::cout << "PointManager::WriteStream() Wrote out " << RecordCount(points) << " points\n"
            << std::flush;
  if (!effecttype.empty()) WriteTextSection(out, EffectType, effecttype);
  // Control points are written only when the first control list has points.
  if (!epoints.empty() && epoints[0].size()) {
    WritePointRecords(out, ControlPointRecords, epoints);
    if (binarywrite::Failed(out, "Error writing out epoints data\n")) return -1;
  }
  for (const auto& entry : effectparams) {
    const PointEffects::EffectParam& param = entry.second;
    if (!param.Exists()) continue;
    std::string pdesc = param.GetDesc(), pstr = param.GetStr();
    binarywrite::U32(out, EffectParamSection);
    // The size counts the three texts' characters plus 24 fixed bytes, 12 of which hold the double
    // and the integer; the reader parses this body field by field and does not use the size.
    binarywrite::U32(out, uint32_t(entry.first.size() + pdesc.size() + pstr.size() + 24));
    binarywrite::Text(out, entry.first);
    binarywrite::Text(out, pdesc);
    binarywrite::Text(out, pstr);
    binarywrite::F64(out, param.GetDouble());
    binarywrite::I32(out, param.GetInt());
    if (binarywrite::Failed(out, "Error writing out EffectParams\n")) return -1;
  }
  if (!comment.empty()) {
    WriteTextSection(out, Comment, comment);
    if (binarywrite::Failed(out, "Error writing out pattern comment\n")) return -1;
  }
  binarywrite::U32(out, PatternEnd);
  binarywrite::U32(out, 0);
  if (binarywrite::Failed(out, "Error finishing pattern output stream\n")) return -1;
  return 0;
}

int PointManager::ReadStream(std::istream& in) {
  Init();
  char header[HeaderSize];
  if (!ReadHeader(in, header)) {
    std::cout << "Error processing header\n";
    return -1;
  }
  // The version is set from the header before the body is parsed, so it stays set even when the
  // body fails.
  if (std::memcmp(header, HeaderV1, HeaderSize) == 0) {
    version = 1;
    return ReadStreamV1(in);
  }
  if (std::memcmp(header, HeaderV2, HeaderSize) == 0) {
    version = 2;
    return ReadStreamV2(in);
  }
  std::cout << "Not a valid stream\n";
  return -1;
}

// Reads `size` / 4 records of a points (7) or control points (27) section.
int PointManager::ReadPointRecords(StreamReader& in, uint32_t size, bool control) {
  // Example: a section size of 24 gives 6 records, and Fits checks their 48 bytes against the rest
  // of the stream before any list grows, so an oversized count is refused up front.
  uint32_t n = size / 4;
  if (!in.Fits(uint64_t(n) * 8)) {
    std::cout << "PointManager::ReadStreamV2() " << n
              << " point records do not fit in the rest of the stream\n";
    return -1;
  }
  // A control section replaces every control list, starting from one empty list; a points section
  // appends a new list to whatever points already hold.
  if (control) {
    epoints.clear();
    epoints.emplace_back();
  } else {
    AddNewPointList();
  }
  const bool read = in.ReadPointRecords(n, "", [this, control](uint32_t i, float x, float y) {
    const Marker* marker = FindMarker(x);
    if (control) {
      if (marker) {
        // A marker closes the current control list, which takes the marker's transition unless the
        // marker is 13000, and a fresh list is opened for the records after it.
        if (!marker->keepslast) epoints.back().SetTransType(marker->transition);
        epoints.emplace_back();
      } else {
        epoints.back().push_back(Point(x, y));
      }
      return;
    }
    // Points with NaN coordinates are only reported here and are still added; CalcTrans drops them
    // later when it scrubs the lists.
    if (std::isnan(x) || std::isnan(y))
      std::cout << "PointManager::ReadStreamV2() Points section has NAN x or y, i: " << i << "\n";
    if (marker)
      AddNewPointList(marker->transition);
    else
      AddPoint(x, y);
  });
  return read ? 0 : -1;
}

namespace {

// A text section: refused when longer than the reader's buffer or the stream.
bool ReadTextSection(StreamReader& in, uint32_t size, std::string& text, const char* toolong,
                     const char* unreadable) {
  // The limit is checked before ReadText, so a corrupt size never asks the reader for a huge text.
  if (size > MaxText) {
    std::cout << toolong;
    return false;
  }
  if (!in.ReadText(size, text)) {
    std::cout << unreadable;
    return false;
  }
  return true;
}

// One length-prefixed text of a generator parameter.
bool ReadParamText(StreamReader& in, std::string& text, const char* what, const char* shortname) {
  const char* const prefix = "PointManager::ReadStreamV2() EffectParam ";
  uint32_t length = 0;
  switch (in.ReadSizedText(MaxText, text, length)) {
    case StreamReader::TextRead:
      return true;
    case StreamReader::NoLength:
      std::cout << prefix << "error reading " << shortname << "\n";
      break;
    case StreamReader::TooLong:
      std::cout << prefix << what << " size is greater then 1024, file corrupted\n";
      break;
    case StreamReader::TextMissing:
      std::cout << prefix << what << " error while reading\n";
  }
  return false;
}

bool ReadEffectParam(StreamReader& in, PointEffects::ParamMap& params) {
  std::string key, desc, str;
  double d;
  int32_t i;
  if (!ReadParamText(in, key, "Name", "name") ||
      !ReadParamText(in, desc, "Description", "desc") || !ReadParamText(in, str, "str", "str"))
    return false;
  if (!in.ReadF64(d)) {
    std::cout << "PointManager::ReadStreamV2() EffectParam error while reading double\n";
    return false;
  }
  if (!in.ReadI32(i)) {
    std::cout << "PointManager::ReadStreamV2() EffectParam error while reading integer\n";
    return false;
  }
  PointEffects::EffectParam param(desc, str);
  param.SetDouble(d);
  param.SetInt(i);
  params[key] = param;
  return true;
}

}  // namespace

int PointManager::ReadStreamV2(std::istream& instream) {
  StreamReader in(instream);
  uint32_t type, size;
  // A version 2 body must open with PatternBegin of size 0; anything else is refused before any
  // other section is read.
  if (!in.ReadU32(type) || type != PatternBegin) {
    std::cout << "PointManager::ReadStreamV2() Point stream bad or does not begin with "
                 "PatternBegin section, secname: "
              << type << "\n";
    return -1;
  }
  if (!in.ReadU32(size) || size != 0) {
    std::cout << "PointManager::ReadStreamV2() Point stream bad or PatternBegin section has "
                 "none 0 size, this shouldn't happen\n";
    return -1;
  }
  // Sections are read until PatternEnd, and a failed read of a type or size returns -1, so a
  // stream cut off before PatternEnd fails.
  for (;;) {
    if (!in.ReadU32(type) || !in.ReadU32(size)) {
      std::cout << "Unable to read section name and/or size\n";
      return -1;
    }
    std::string text;
    switch (type) {
      case PatternEnd:
        return 0;
      case Name:
        if (!ReadTextSection(in, size, text, "Name secsize>=1024\n", "Unable to read Name\n"))
          return -1;
        // The name goes through SetName, while the description, comment and generator name are
        // stored directly.
        SetName(text);
        break;
      case Description:
        if (!ReadTextSection(in, size, desc, "Desc secsize>=1024\n", "Unable to read Desc\n"))
          return -1;
        break;
      case Opaque:
        if (size != 4 || !in.ReadU32(opaqueword)) {
          std::cout << "PointManager::ReadStreamV2() Opaque section of size " << size
                    << " unreadable\n";
          return -1;
        }
        break;
      case Points:
      case ControlPointRecords:
        if (ReadPointRecords(in, size, type == ControlPointRecords) != 0) return -1;
        break;
      case Comment:
        // An oversized comment also clears any comment read before it.
        if (size > MaxText) {
          std::cout << "Comment secsize " << size << "\n";
          comment.clear();
          return -1;
        }
        if (!ReadTextSection(in, size, comment, "", "Unable to read comment\n")) return -1;
        break;
      case EffectType:
        if (!ReadTextSection(in, size, effecttype, "Error reading EffectType section\n",
                             "Error reading EffectType section\n"))
          return -1;
        break;
      case EffectParamSection:
        if (!ReadEffectParam(in, effectparams)) return -1;
        break;
      // Sections of unknown type are skipped by their size, so streams that carry extra section
      // types still load.
      default:
        if (!in.Skip(size)) {
          std::cout << "Error while reading unknown section, stream bad\n";
          return -1;
        }
    }
  }
}

int PointManager::ReadStreamV1(std::istream& instream) {
  StreamReader in(instream);
  std::string text;
  // Version 1 has a fixed layout: a 32-byte name, a 32-byte description, 16 reserved bytes, the
  // record count and a second 32-bit count, then the records.
  if (!in.ReadText(32, text)) {
    std::cout << "Error processing name\n";
    return -1;
  }
  SetName(text);
  if (!in.ReadText(32, text)) {
    std::cout << "Error processing description\n";
    return -1;
  }
  SetDesc(text);
  if (!in.Skip(16)) {
    std::cout << "Error processing reserved section\n";
    return -1;
  }
  uint32_t n, compressed;
  if (!in.ReadU32(n)) {
    std::cout << "Error processing number of points\n";
    return -1;
  }
  std::cout << "PatternManager::ReadStream(): numofpoints: " << n << "\n";
  if (!in.ReadU32(compressed)) {
    std::cout << "Error processing compressed size\n";
    return -1;
  }
  // Counts above one million are refused before the stream is checked for room, which caps the
  // records a version 1 stream can make this read.
  if (n > MaxRecordsV1) {
    std::cout << "To many points, abort\n";
    return -1;
  }
  if (!in.Fits(uint64_t(n) * 8)) {
    std::cout << "PatternManager::ReadStream(): " << n
              << " point records do not fit in the rest of the stream\n";
    return -1;
  }
  points.clear();
  pointstran.clear();
  AddNewPointList();
  // Unlike version 2, NaN records are dropped here before they reach any list.
  const bool read = in.ReadPointRecords(n, "", [this, n](uint32_t i, float x, float y) {
    if (std::isnan(x) || std::isnan(y)) {
      std::cout << "i: " << i << " numofpoints: " << n << " x or y is nan, skip\n";
      return;
    }
    const Marker* marker = FindMarker(x);
    if (marker)
      AddNewPointList(marker->transition);
    else
      AddPoint(x, y);
  });
  if (!read) return -1;
  // The points are moved so their bounding box centres on the origin while the offset stays as it
  // was, and CalcTrans then runs because CenterPoints taints the object.
  CenterPoints(false);
  CalcTrans(0);
  std::cout << "PatternManager::ReadStream() min: " << minx << "," << miny << " max: " << maxx
            << "," << maxy << "\n";
  return 0;
}

int PointManager::WriteFile(const std::string& filename) {
  std::ostringstream out;
  // The whole stream is built in memory first, so the file is written only after serialising has
  // succeeded.
  if (WriteStreamV2(out) != 0) {
    std::cout << "PointManager::WriteFile(" << filename << ") Unable to finish WriteStream\n";
    return -1;
  }
  if (mrlib::writefilesafely(filename, out.str()) != 0) {
    std::cout << "PointManager::WriteFile(" << filename << ") Could not open file\n";
    return -1;
  }
  return 0;
}

int PointManager::LoadFile(const std::string& filename) {
  if (filename.empty()) {
    std::puts("PointManager::LoadFile() Filename is empty, cannot process");
    return -1;
  }
  // A file above 1 MiB (1 << 20 bytes) is not held whole and is parsed through the ifstream opened
  // below instead of the memory stream.
  const mrlib::filesystem::WholeFile file = mrlib::filesystem::readwhole(filename, kReadInOneGoBytes);
  // Parsed where the bytes lie, not from a copy of them.
  boost::iostreams::stream<boost::iostreams::array_source> memory(file.bytes.data(), file.bytes.size());
  std::ifstream stream;
  if (file.opened && !file.whole) stream.open(filename, std::ios::in | std::ios::binary);
  if (!file.opened || (!file.whole && !stream.is_open())) {
    std::cout << "PointManager::LoadFile() Unable to open file: " << filename << "\n";
    return -1;
  }
  std::cout << "PointManager::LoadFile() Loading filename: " << filename << "\n";
  Init();
  if (ReadStream(file.whole ? static_cast<std::istream&>(memory) : stream) != 0) {
    std::printf("PatternManager::LoadFile() Problem loading file: %s\n", filename.c_str());
    return -1;
  }
  // The name read from the stream is replaced by the file's base name with its last four
  // characters cut off as an extension, so /patterns/rose.pat gives rose. A base name shorter than
  // four characters gives an empty name, and a path without a slash keeps the stream's name.
  size_t slash = filename.rfind('/');
  if (slash != std::string::npos) {
    std::string base = filename.substr(slash + 1);
    SetName(base.substr(0, base.size() < 4 ? 0 : base.size() - 4));
  }
  return 0;
}

int PointManager::ReadFileHeader(const std::string& filename) {
  return TestHeader(filename, mrlib::filesystem::readstart(filename, HeaderSize));
}

int PointManager::TestHeader(const std::string& filename, const mrlib::filesystem::FileStart& start) {
  // Files shorter than the header fail silently, while a full header that matches neither version
  // is reported; the result is the version, 1 or 2, or -1.
  if (start.bytes.size() < HeaderSize) return -1;
  if (std::memcmp(start.bytes.data(), HeaderV1, HeaderSize) == 0) return 1;
  if (std::memcmp(start.bytes.data(), HeaderV2, HeaderSize) == 0) return 2;
  std::cout << "PatternManager::ReadFileHeader(" << filename
            << ") This does not appear to be a pattern file\n";
  return -1;
}

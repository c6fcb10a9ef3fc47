/*
 * Reads and writes the quilt file. WriteFile has WriteQuilt build the whole file in a string
 * stream and hands the bytes to a SafeFile, which replaces the file only on commit. LoadFile reads
 * the file into memory, resets the quilt with StartNewQuilt and lets ReadQuilt parse the fields in
 * the order WriteQuilt writes them: magic, name, description, 16 bytes of extended info, blocks,
 * patterns and last the stitching order. ReadFileHeader looks only at the first MagicSize bytes.
 */
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "model/BinaryStream.h"
#include "model/ProgressKeepAlive.h"
#include "model/QuiltManager.h"
#include "mrlib/Timer.h"
#include "mrlib/filesystem.h"
#include "mrlib/safefile.h"

using entities::Point;

namespace {

// Bytes of the extended-info field after the magic, name and description.
const unsigned ExtendedInfoSize = 16;
// A block record holds at least its point count and two text lengths; a
// pattern entry at least a stream header and its begin and end sections.
const uint64_t MinBlockBytes = 12;
const uint64_t MinPatternBytes = 32;

// A text with a 16-bit length. Longer texts are cut so that every reader,
// also one that takes the length as signed, can read the file back.
void WriteField16(std::ostream& out, const std::string& text) {
  // Cutting to MaxField keeps the int16_t cast below non-negative; a 40000-character name is
  // stored as its first 32767 characters.
  const std::string stored = text.substr(0, QuiltManager::MaxField);
  binarywrite::I16(out, int16_t(stored.size()));
  binarywrite::Bytes(out, stored);
}

bool ReadU16(StreamReader& in, uint16_t& value) {
  int16_t raw;
  if (!in.ReadI16(raw)) return false;
  // The raw bits are taken as unsigned, so a stored -1 reads as 65535 and a length is never
  // negative.
  value = uint16_t(raw);
  return true;
}

bool ReadField16(StreamReader& in, std::string& text) {
  uint16_t length;
  return ReadU16(in, length) && in.ReadText(length, text);
}

std::string State(const std::istream& in) { return mrlib::filesystem::fstreamstate(in); }

// "userdata/quilts/Sample.vlq" names the quilt "Sample".
std::string NameFromFileName(const std::string& filename) {
  // With no slash, rfind gives npos and npos + 1 wraps to 0, so the whole name is taken.
  std::string base = filename.substr(filename.rfind('/') + 1);
  // The last four characters are taken as the extension: "a/b.vlq" gives "b", while a base under
  // four characters is kept whole.
  return base.size() < 4 ? base : base.substr(0, base.size() - 4);
}

}  // namespace

int QuiltManager::ReadFileHeader(const std::string& filename) {
  return TestHeader(filename, mrlib::filesystem::readstart(filename, MagicSize));
}

// Any of the three failures (file not opened, fewer than MagicSize bytes, magic mismatch) gives
// -1.
int QuiltManager::TestHeader(const std::string& filename, const mrlib::filesystem::FileStart& start) {
  if (!start.opened) {
    std::cout << "\n***QMGR::ReadFileHeader() Could not open file: " << filename << "\n";
    return -1;
  }
  if (start.bytes.size() < MagicSize) {
    std::cout << "\n***QMGR::ReadFileHeader() Error processing header\n";
    return -1;
  }
  if (std::memcmp(start.bytes.data(), Magic, MagicSize) != 0) {
    std::cout << "\n***QMGR::ReadFileheader() Not a valid quilt file\n";
    return -1;
  }
  return 0;
}

int QuiltManager::WriteFile(const std::string& filename) {
  mrlib::SafeFile file(filename);
  if (!file.good()) {
    std::cout << "QMGR Could not open file: " << filename << "\n";
    return -1;
  }
  std::ostringstream bytes;
  // The checks short-circuit: if WriteQuilt fails nothing is written or committed, so the old file
  // stays as it was.
  if (WriteQuilt(bytes) != 0 || !file.write(bytes.str()) || file.commit() != 0) {
    std::cout << "QMGR::WriteFile(" << filename << ") Quilt not saved, the file keeps its last "
              << "saved state\n";
    return -1;
  }
  return 0;
}

int QuiltManager::WriteQuilt(std::ostream& out) {
  // An object that cannot be drawn is not worth keeping in the file.
  for (unsigned i = 0; i < pms.size();) {
    PointManager* object = pms[i];
    // The transformed points are refreshed first, so the emptiness test sees the current outline.
    object->CalcTrans(0);
    if (object->pointstran.empty()) {
      std::cout << "QMGR::WriteFile() Detected bad PointManager, no pointstran, not saving\n";
      Remove(object);
    } else {
      i++;
    }
  }
  // Counts go out as int16_t; above MaxField they would turn negative.
  if (blocks.size() > MaxField || patterns.size() > MaxField) {
    std::cout << "QMGR::WriteFile() " << blocks.size() << " blocks and " << patterns.size()
              << " patterns are more than a quilt file holds (" << MaxField << " each)\n";
    return -1;
  }
  out.write(Magic, MagicSize);
  if (binarywrite::Failed(out, "QMGR Wrote the wrong size header\n")) return -1;
  WriteField16(out, quiltName);
  if (binarywrite::Failed(out, "QMGR Write the wrong size quilt name\n")) return -1;
  WriteField16(out, quiltDesc);
  if (binarywrite::Failed(out, "QMGR Wrote the wrong size quilt desc\n")) return -1;
  // Extended info is 2 flag bytes, two 32-bit floats and 6 more bytes: 2 + 4 + 4 + 6 = 16,
  // ExtendedInfoSize. The reader takes the flag bytes as one 16-bit value and compares its upper
  // byte with a space.
  const char flags[2] = {' ', refpoint ? '\x01' : ' '};
  out.write(flags, sizeof flags);
  binarywrite::F32(out, refp.x);
  binarywrite::F32(out, refp.y);
  const char rest[6] = {wip ? 'W' : ' ', ' ', ' ', ' ', ' ', ' '};
  out.write(rest, sizeof rest);
  if (binarywrite::Failed(out, "Error writing out 'future use' data\n")) return -1;

  // Each count comes right before its records; patterns write their main stream, then their
  // extended stream, the order ReadQuilt expects.
  binarywrite::I16(out, int16_t(blocks.size()));
  for (const BlockManagerPtr& block : blocks)
    if (block->WriteStreamForQuilt(out) != 0) return -1;
  binarywrite::I16(out, int16_t(patterns.size()));
  for (const PatternManagerPtr& pattern : patterns)
    if (pattern->WriteStreamV2(out) != 0 || pattern->WriteStreamExtendedV2(out) != 0) return -1;
  if (binarywrite::Failed(out, "QMGR::WriteFile() Unable to write the patterns and blocks\n")) return -1;
  // The stitching order comes last, and its result is the result of the whole write.
  return seqmgr->WriteStream(out);
}

int QuiltManager::LoadFile(const std::string& filename) {
  std::cout << "QMGR::LoadFile(" << filename << ")";
  if (mrlib::filesystem::exists(filename))
    std::cout << " file size: " << mrlib::filesystem::file_size(filename);
  std::cout << "\n";
  mrlib::Timer timer;
  std::ifstream in(filename, std::ios::binary);
  if (!in) {
    std::cout << "\n***QMGR Could not open file: " << filename << "\n";
    return -1;
  }
  // Read from memory: the readers measure what remains by seeking, which on
  // a file stream drops its buffer every time.
  std::ostringstream bytes;
  bytes << in.rdbuf();
  in.close();
  std::istringstream content(bytes.str());
  // The quilt is cleared before reading, so a load that fails part way leaves whatever was added
  // before the error.
  StartNewQuilt();
  int result = ReadQuilt(content, filename);
  // The current selections are cleared whether or not the read succeeded.
  curpats.clear();
  curblocks.clear();
  if (result != 0) return -1;
  // Dimensions are computed only for a complete load.
  CalcDimensions();
  if (timer.curseconds() > 0.1)
    std::printf("QMGR::LoadFile(%s) load time: %fs\n", filename.c_str(), timer.curseconds());
  return 0;
}

// Every length and count is checked against the bytes that remain before
// anything is read or allocated.
int QuiltManager::ReadQuilt(std::istream& instream, const std::string& filename) {
  StreamReader in(instream);
  std::string text;
  if (!in.ReadText(MagicSize, text)) {
    std::cout << "\n***QMGR Error processing header, stream state: " << State(instream) << "\n";
    return -1;
  }
  if (text != std::string(Magic, MagicSize)) {
    std::cout << "\n***QMGR Not a valid quilt file\n";
    return -1;
  }
  if (!ReadField16(in, text)) {
    std::cout << "\n***QMGR Unable to read quilt name, stream state: " << State(instream) << "\n";
    return -1;
  }
  SetName(text);
  // A path with a slash overrides the name stored in the file with the file's base name.
  if (filename.find('/') != std::string::npos) SetName(NameFromFileName(filename));
  if (!ReadField16(in, text)) {
    std::cout << "\n***QMGR Unable to read quilt desc\n";
    return -1;
  }
  SetDesc(text);

  uint16_t flags, wipbytes;
  Point reference;
  if (!ReadU16(in, flags) || !in.ReadF32(reference.x) || !in.ReadF32(reference.y) ||
      !ReadU16(in, wipbytes) || !in.Skip(ExtendedInfoSize - 12)) {
    std::cout << "\n***QMGR Unable to read 16 bytes of extended info.\n";
    return -1;
  }
  if ((flags >> 8) != ' ') {
    refpoint = true;
    refp = reference;
  }
  wip = (wipbytes & 0xff) == 'W';

  uint16_t count;
  // A count whose smallest possible size exceeds the remaining bytes is refused before any block
  // is made: 1000 blocks need at least 12000 bytes.
  if (!ReadU16(in, count) || !in.Fits(count * MinBlockBytes)) {
    std::cout << "\n***QMGR Unable to read number of blocks\n";
    return -1;
  }
  for (unsigned i = 0; i < count; i++) {
    BlockManagerPtr block(new BlockManager);
    // Blocks read from the raw stream, which must be left just past the block.
    if (block->ReadStreamForQuilt(instream) != 0) {
      std::cout << "\n***QMGR::LoadFile(" << filename
                << ") Unable to read block, possible bad quilt file.\n";
      return -1;
    }
    Add(block);
  }

  // A new reader is made over the stream at the position the blocks left it.
  StreamReader patternsin(instream);
  if (!ReadU16(patternsin, count) || !patternsin.Fits(count * MinPatternBytes)) {
    std::cout << "\n***QMGR Unable to read number of patterns\n";
    return -1;
  }
  for (unsigned i = 0; i < count; i++) {
    PatternManagerPtr pattern(new PatternManager);
    if (pattern->ReadStream(instream) != 0) {
      std::cout << "\n***QMGR::LoadFile(" << filename
                << ") Unable to main pattern stream, possible bad quilt file.\n";
      return -1;
    }
    if (pattern->ReadStreamExtended(instream) != 0) {
      std::cout << "\n***QMGR::LoadFile(" << filename
                << ") Unable to extended pattern stream, possible bad quilt file.\n";
      return -1;
    }
    Add(pattern);
    // Runs once per pattern, so a large file keeps the progress box turning while it loads.
    KeepProgressBoxAlive();
  }
  // A damaged or missing order leaves the quilt without one; the load stands.
  seqmgr->ReadStream(instream);
  return 0;
}

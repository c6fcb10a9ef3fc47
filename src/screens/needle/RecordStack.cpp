// The line-pattern pieces outlive the screen and the program in one file:
// an int16 count, each piece as its pattern stream and placement stream, the
// two heights of every piece interleaved as float32, and the int16 index of
// the current piece; little-endian, no header of its own. An empty stack is
// the count 0 and the index.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/core/Glob.h"
#include "model/QuiltManager.h"
#include "mrlib/filesystem.h"
#include "mrlib/safefile.h"
#include "screens/needle/Record.h"

namespace {

const char* const kStackFile = "userdata/LinePatternStack";

template <class T>
void PutRaw(std::ostream& out, T value) {
  out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T>
bool GetRaw(std::istream& in, T* value) {
  return bool(in.read(reinterpret_cast<char*>(value), sizeof *value));
}

}  // namespace

// Written whole to a temporary file and renamed over the old one, so a
// failed write keeps the stack saved before.
int Record::SavePatternStack() {
  std::ostringstream out;
  const int16_t count = int16_t(patternstack.size());
  printf("STACK SIZE: %d\n", count);
  PutRaw(out, count);
  for (const PatternManagerPtr& piece : patternstack)
    if (piece->WriteStreamV2(out) != 0 || piece->WriteStreamExtendedV2(out) != 0) return -1;
  for (size_t i = 0; i < patternstack.size(); ++i) {
    PutRaw(out, heightstack[i]);
    PutRaw(out, height0stack[i]);
  }
  PutRaw(out, int16_t(stackptr));
  if (mrlib::writefilesafely(kStackFile, out.str()) != 0) {
    printf("QMGR Could not open file: %s\n", kStackFile);
    return -1;
  }
  return 0;
}

// Whatever goes wrong leaves an empty stack, and a stored index outside the
// stack becomes 0, so the three lists always belong together.
int Record::RestorePatternStack() {
  patternstack.clear();
  heightstack.clear();
  height0stack.clear();
  std::ifstream in(kStackFile, std::ios::binary);
  if (!in) {
    printf("QMGR Could not open file: %s\n", kStackFile);
    return -1;
  }
  int16_t count = 0;
  if (!GetRaw(in, &count)) {
    std::cout << "\n***QMGR Unable to read stack size, stream state: " << mrlib::filesystem::fstreamstate(in) << "\n";
    return -1;
  }
  printf("RestorePatternStack::Stack size: %d Qmgr->curpats size: %d \n", count,
         Glob::qmgr ? int(Glob::qmgr->curpats.size()) : 0);
  if (count == 0) return 0;
  std::vector<PatternManagerPtr> pieces;
  std::vector<float> heights, heights0;
  for (int i = 0; i < count; ++i) {
    PatternManagerPtr piece(new PatternManager);
    piece->Init();
    if (piece->ReadStream(in) != 0 || piece->ReadStreamExtended(in) != 0) {
      printf("\nUnable to read line pattern stack.\n");
      return -1;
    }
    piece->CommitTrans();
    pieces.push_back(piece);
  }
  std::cout << "patternstack.size(): " << pieces.size() << "\n";
  for (int i = 0; i < count; ++i) {
    float height = 0, height0 = 0;
    if (!GetRaw(in, &height) || !GetRaw(in, &height0)) {
      printf("\nUnable to read line pattern stack.\n");
      return -1;
    }
    heights.push_back(height);
    heights0.push_back(height0);
  }
  int16_t current = 0;
  if (!GetRaw(in, &current)) {
    printf("\nUnable to read line pattern stack.\n");
    return -1;
  }
  patternstack.swap(pieces);
  heightstack.swap(heights);
  height0stack.swap(heights0);
  stackptr = current >= 0 && current < count ? current : 0;
  lastangle.assign(1, 0.0f);
  return 0;
}

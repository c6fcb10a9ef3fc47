/*
 * Keeps the sewing order as two parallel vectors, names and transitions, that always end in the
 * open slot, with `current` pointing at it; every change to the order sets `tainted` so
 * GenerateSequence rebuilds the path. The clip rectangles form a stack of Rect blocks whose edges
 * live in effectparams; only the last one is read or changed, and the first can never be popped.
 * WriteStream and ReadStream carry the order and curdistance, and reading replays the entries
 * through the same calls an editor uses.
 */
#include "model/SequenceManager.h"

#include <iostream>

#include "model/BinaryStream.h"
#include "mrlib/filesystem.h"

namespace {

// An order entry takes at least its length, index and transition.
const uint64_t MinEntryBytes = 12;
// A rectangle that clips nothing.
const double Unbounded = 1000000;
// Smallest width and height the checked clip setters allow.
const double MinClipSize = 0.5;

const char* const Reader = "SequenceManager::ReadStream(): ";

}  // namespace

// Init overrides tweakref with 10000, 10000.
SequenceManager::SequenceManager()
    : tainted(true), tweak(false), clip(false), tweakref(0, 0), minx(0), miny(0), maxx(0),
      maxy(0), curdistance(0), current(0) {
  Init();
}

SequenceManager::~SequenceManager() {}

// Leaves one empty open slot, a single unbounded clip rectangle and no path.
int SequenceManager::Init() {
  patinames.assign(1, std::string());
  pattranstype.assign(1, TransitionType::Continuous);
  sequence.clear();
  sequencebacktrace.clear();
  clipblocks.clear();
  PushClipBlock();
  tainted = true;
  tweak = false;
  current = 0;
  tweakref = entities::Point(10000, 10000);
  curdistance = 0;
  return 0;
}

// Writes into the open slot; an out-of-range current is ignored, yet the path is still marked for
// rebuilding.
int SequenceManager::SetCurIName(const std::string& iname) {
  if (current < patinames.size()) patinames[current] = iname;
  tainted = true;
  return 0;
}

int SequenceManager::SetCurTrans(TransitionType::TransitionType trans) {
  if (current < pattranstype.size()) pattranstype[current] = trans;
  tainted = true;
  return 0;
}

// A new open slot is added only if the last slot is named: after SetCurIName("a") on [""] the
// order becomes ["a", ""] with current 1.
int SequenceManager::CommitCur() {
  if (patinames.empty() || !patinames.back().empty()) {
    patinames.push_back(std::string());
    pattranstype.push_back(TransitionType::Continuous);
  }
  // Never step past the open slot.
  if (current + 1 < patinames.size()) current++;
  tainted = true;
  return 0;
}

// Drops the last slot and clears the one before it, which becomes the open slot: ["a", "b", ""] at
// 2 becomes ["a", ""] at 1, keeping b's transition.
int SequenceManager::EraseLast() {
  // The open slot itself is never erased.
  if (current == 0 || patinames.size() < 2) return 0;
  patinames.pop_back();
  pattranstype.pop_back();
  current--;
  patinames[current].clear();
  tainted = true;
  return 0;
}

// Only slots up to current count; an empty name never matches.
bool SequenceManager::Contains(const std::string& iname) const {
  if (iname.empty()) return false;
  for (unsigned i = 0; i <= current && i < patinames.size(); i++)
    if (patinames[i] == iname) return true;
  return false;
}

bool SequenceManager::Contains(PatternManager* patmgr) const {
  return patmgr && Contains(patmgr->GetIName());
}

std::string SequenceManager::GetIName(unsigned index) const {
  return index < patinames.size() ? patinames[index] : std::string();
}

TransitionType::TransitionType SequenceManager::GetTrans(unsigned index) const {
  return index < pattranstype.size() ? pattranstype[index] : TransitionType::Continuous;
}

void SequenceManager::CheckClipBlocks() {
  if (clipblocks.empty()) PushClipBlock();
}

// A new rectangle starts unbounded; if another lies below it on the stack, it takes that one's
// four edges, 0 for any edge missing there.
void SequenceManager::PushClipBlock() {
  BlockManagerPtr block(new BlockManager);
  block->SetEffectType("Rect");
  block->SetTainted();
  block->effectparams["left"].SetDouble(-Unbounded);
  block->effectparams["top"].SetDouble(Unbounded);
  block->effectparams["right"].SetDouble(Unbounded);
  block->effectparams["bottom"].SetDouble(-Unbounded);
  clipblocks.push_back(block);
  if (clipblocks.size() < 2) return;
  // A new rectangle starts as the one in force.
  const BlockManager& previous = *clipblocks[clipblocks.size() - 2];
  for (const char* edge : {"top", "bottom", "left", "right"}) {
    auto found = previous.effectparams.find(edge);
    block->effectparams[edge].SetDouble(
        found == previous.effectparams.end() ? 0 : found->second.GetDouble());
  }
}

// The bottom rectangle stays so there is always one in force.
void SequenceManager::PopClipBlock() {
  if (clipblocks.size() > 1) clipblocks.pop_back();
}

// Collapses the stack to one rectangle with the edges now in force: clearing it makes StoreClip
// push a fresh unbounded rectangle, and the saved edges are stored into that.
void SequenceManager::ResetClipBlocks() {
  double top, right, bottom, left;
  GetAllClips(top, right, bottom, left);
  clipblocks.clear();
  SetAllClips(top, right, bottom, left);
}

double SequenceManager::GetClip(const char* edge) {
  CheckClipBlocks();
  return clipblocks.back()->effectparams[edge].GetDouble();
}

bool SequenceManager::StoreClip(const char* edge, double value) {
  CheckClipBlocks();
  BlockManager& block = *clipblocks.back();
  // Exact comparison, so storing the same value neither marks the path nor the block.
  if (block.effectparams[edge].GetDouble() == value) return false;
  tainted = true;
  block.effectparams[edge].SetDouble(value);
  block.SetTainted();
  return true;
}

double SequenceManager::GetTopClip() { return GetClip("top"); }
double SequenceManager::GetBottomClip() { return GetClip("bottom"); }
double SequenceManager::GetLeftClip() { return GetClip("left"); }
double SequenceManager::GetRightClip() { return GetClip("right"); }

// With `check` the edge being set gives way so the rectangle stays at least
// half an inch wide and high.
void SequenceManager::SetTopClip(double newtopclip, bool check) {
  if (!StoreClip("top", newtopclip) || !check) return;
  // Bottom 2 and a requested top of 2.3 leave top at 2.5.
  if (GetBottomClip() + MinClipSize > newtopclip) StoreClip("top", GetBottomClip() + MinClipSize);
}

void SequenceManager::SetBottomClip(double newbottomclip, bool check) {
  if (!StoreClip("bottom", newbottomclip) || !check) return;
  if (newbottomclip > GetTopClip() - MinClipSize) StoreClip("bottom", GetTopClip() - MinClipSize);
}

void SequenceManager::SetLeftClip(double newleftclip, bool check) {
  if (!StoreClip("left", newleftclip) || !check) return;
  if (newleftclip > GetRightClip() - MinClipSize) StoreClip("left", GetRightClip() - MinClipSize);
}

void SequenceManager::SetRightClip(double newrightclip, bool check) {
  if (!StoreClip("right", newrightclip) || !check) return;
  if (GetLeftClip() + MinClipSize > newrightclip) StoreClip("right", GetLeftClip() + MinClipSize);
}

// No checks, so the order of the four calls does not matter and any rectangle, even inverted, is
// accepted.
void SequenceManager::SetAllClips(double top, double right, double bottom, double left) {
  SetTopClip(top, false);
  SetRightClip(right, false);
  SetBottomClip(bottom, false);
  SetLeftClip(left, false);
}

void SequenceManager::GetAllClips(double& top, double& right, double& bottom, double& left) {
  top = GetTopClip();
  right = GetRightClip();
  bottom = GetBottomClip();
  left = GetLeftClip();
}

// Per entry: name, position and transition, then curdistance; only the final stream state is
// checked.
int SequenceManager::WriteStream(std::ostream& out) {
  std::cout << "SequenceManager::WriteStream() patinames.size(): " << patinames.size() << "\n";
  binarywrite::U32(out, uint32_t(patinames.size()));
  for (unsigned i = 0; i < patinames.size(); i++) {
    binarywrite::Text(out, patinames[i]);
    binarywrite::U32(out, i);
    binarywrite::U32(out, uint32_t(pattranstype[i]));
  }
  std::cout << "SequenceManager::WriteStream() curdistance: " << curdistance << "\n";
  binarywrite::F32(out, curdistance);
  if (!out.good()) {
    std::cout << "SequenceManager::WriteStream() Unable to write the order, stream state: "
              << mrlib::filesystem::fstreamstate(out) << "\n";
    return -1;
  }
  return 0;
}

int SequenceManager::ReadStream(std::istream& instream) {
  if (!instream.good()) {
    std::cout << Reader << "stream state: " << mrlib::filesystem::fstreamstate(instream)
              << ", sequence corrupted possibly.\n";
    return -1;
  }
  // A failure before Init leaves the current order untouched; after Init a failed record leaves
  // the entries read so far.
  StreamReader in(instream);
  uint32_t count;
  if (!in.ReadU32(count)) {
    std::cout << Reader << "Error processing number of sequence records, stream state: "
              << mrlib::filesystem::fstreamstate(instream) << "\n";
    return -1;
  }
  // The product is 64-bit, so a huge count cannot wrap past the check.
  if (!in.Fits(count * MinEntryBytes)) {
    std::cout << Reader << count << " sequence records do not fit in the rest of the stream\n";
    return -1;
  }
  Init();
  for (uint32_t i = 0; i < count; i++) {
    uint32_t length, index, trans;
    std::string name;
    // The length is checked before reading, so damaged data cannot ask for a huge string. The
    // stored index is read but not used.
    if (!in.ReadU32(length) || length > MaxNameLength || !in.ReadText(length, name) ||
        !in.ReadU32(index) || !in.ReadU32(trans)) {
      std::cout << Reader << "Error reading sequence record " << i << " of " << count << "\n";
      return -1;
    }
    if (trans > TransitionType::Hidden) {
      std::cout << Reader << "Unknown transition " << trans << " taken as continuous\n";
      trans = TransitionType::Continuous;
    }
    SetCurIName(name);
    SetCurTrans(TransitionType::TransitionType(trans));
    // Empty names are not committed, so the trailing open slot written by WriteStream stays open
    // with its transition.
    if (!name.empty()) CommitCur();
  }
  if (!in.ReadF32(curdistance)) {
    std::cout << Reader << "Error processing curdistance, stream state: "
              << mrlib::filesystem::fstreamstate(instream) << "\n";
    // The order already read is kept; only the position is dropped.
    curdistance = 0;
    return -1;
  }
  std::cout << "SequenceManager::ReadStream() curdistance: " << curdistance << "\n";
  return 0;
}

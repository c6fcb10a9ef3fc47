#include <algorithm>
#include <iostream>

#include "model/MultiPointManager.h"

// Snapshots copy every object; the copies keep the internal names of their
// sources, which is how the selection and the stitching order find them again.
MultiPointManager::MultiPointManagerCopy::MultiPointManagerCopy(MultiPointManager& ref)
    : width(ref.width), height(ref.height), minx(ref.minx), miny(ref.miny), maxx(ref.maxx),
      maxy(ref.maxy), center(ref.center), curpats(ref.GetCurrentPatternINames()),
      curblocks(ref.GetCurrentBlockINames()) {
  for (const PatternManagerPtr& pattern : ref.patterns)
    patterns.push_back(PatternManagerPtr(new PatternManager(*pattern)));
  for (const BlockManagerPtr& block : ref.blocks)
    blocks.push_back(BlockManagerPtr(new BlockManager(*block)));
}

void MultiPointManager::PushUndoStack() {
  // The redo steps go.
  mpmstack.erase(mpmstack.begin() + std::min<size_t>(mpmstackpos, mpmstack.size()),
                 mpmstack.end());
  mpmstackpos = unsigned(mpmstack.size()) + 1;
  mpmstack.push_back(MultiPointManagerCopy(*this));
  if (mpmstack.size() > MaxUndoSnapshots) {
    mpmstack.erase(mpmstack.begin());
    mpmstackpos--;
  }
}

void MultiPointManager::PopUndoStack() {
  if (mpmstack.empty()) return;
  if (mpmstackpos == 0) {
    std::cout << "MPM::PopUndoStack() Already at base of stack, mpmstackpos: " << mpmstackpos
              << "  mpmstack.size() " << mpmstack.size() << "\n";
    return;
  }
  // Nothing undone since the last push: keep the live state for redo.
  if (mpmstackpos == mpmstack.size()) mpmstack.push_back(MultiPointManagerCopy(*this));
  mpmstackpos--;
  RestoreUndoStack(mpmstackpos);
}

void MultiPointManager::AdvanceUndoStack() {
  if (mpmstackpos + 1 >= mpmstack.size()) {
    std::cout << "MPM::AdvanceUndoStack() Cannot advance, at end of stack\n";
    return;
  }
  mpmstackpos++;
  RestoreUndoStack(mpmstackpos);
}

// The live objects become the snapshot's own objects; the next push replaces
// this snapshot by a fresh copy before anything changes them.
void MultiPointManager::RestoreUndoStack(unsigned pos) {
  if (pos >= mpmstack.size()) {
    std::cout << "MPM::RestoreUndoStack() Outside of stackbounds, pos: " << pos
              << "  mpmstack.size() " << mpmstack.size() << "\n";
    return;
  }
  const MultiPointManagerCopy& snapshot = mpmstack[pos];
  width = snapshot.width;
  height = snapshot.height;
  minx = snapshot.minx;
  miny = snapshot.miny;
  maxx = snapshot.maxx;
  maxy = snapshot.maxy;
  center = snapshot.center;
  patterns = snapshot.patterns;
  blocks = snapshot.blocks;
  SetCurrentPatterns(snapshot.curpats);
  SetCurrentBlocks(snapshot.curblocks);
}

void MultiPointManager::ClearUndoStack() {
  mpmstackpos = 0;
  mpmstack.clear();
}

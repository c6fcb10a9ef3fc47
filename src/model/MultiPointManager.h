#pragma once
#include <string>
#include <vector>

#include "model/BlockManager.h"
#include "model/PatternManager.h"

// Patterns and blocks seen as one sequence, patterns first, without copying
// either vector. The objects stay owned by the vectors.
class DynamicJoinVector {
 public:
  DynamicJoinVector(std::vector<PatternManagerPtr>* parentPat,
                    std::vector<BlockManagerPtr>* parentBlock)
      : parentPat(parentPat), parentBlock(parentBlock) {}

  unsigned size() const { return unsigned(parentPat->size() + parentBlock->size()); }
  // `findi` must be below size().
  PointManager* operator[](unsigned findi) const {
    if (findi < parentPat->size()) return (*parentPat)[findi].get();
    return (*parentBlock)[findi - parentPat->size()].get();
  }

  std::vector<PatternManagerPtr>* parentPat;
  std::vector<BlockManagerPtr>* parentBlock;
};

// The placed patterns and blocks of a quilt with the current selection, the
// editing transforms of the selection, grouping and the undo stack.
//
// Objects are referred to by their internal name wherever a reference must
// outlive an edit (selection in snapshots, groups, the stitching order).
// Adding or removing an object empties the stitching order of the quilt this
// collection belongs to; a bare collection has none.
class MultiPointManager {
 public:
  // One undo snapshot: copies of every object and the selection by name.
  class MultiPointManagerCopy {
   public:
    explicit MultiPointManagerCopy(MultiPointManager& ref);

    float width, height, minx, miny, maxx, maxy;
    entities::Point center;
    std::vector<PatternManagerPtr> patterns;
    std::vector<std::string> curpats;
    std::vector<BlockManagerPtr> blocks;
    std::vector<std::string> curblocks;
  };

  static const unsigned MaxUndoSnapshots = 20;

  float width, height;
  float minx, miny, maxx, maxy;
  entities::Point center;
  std::vector<PatternManagerPtr> patterns;
  std::vector<PatternManagerPtr> curpats;
  std::vector<BlockManagerPtr> blocks;
  std::vector<BlockManagerPtr> curblocks;
  DynamicJoinVector pms;
  DynamicJoinVector curpms;
  std::vector<std::string> groupinames;
  unsigned mpmstackpos;
  std::vector<MultiPointManagerCopy> mpmstack;

  MultiPointManager();
  virtual ~MultiPointManager();
  // The join views refer to this object's own vectors: never copied whole.
  MultiPointManager(const MultiPointManager&) = delete;
  MultiPointManager& operator=(const MultiPointManager&) = delete;

  void Init();

  // Adding and removing
  int Add(PatternManagerPtr pmp);
  int Add(BlockManagerPtr bmp);
  int Add(PatternManager* pm) { return Add(PatternManagerPtr(pm)); }
  int Add(BlockManager* bm) { return Add(BlockManagerPtr(bm)); }
  int Remove(PatternManagerPtr pmp);
  int Remove(BlockManagerPtr bmp);
  int Remove(PointManager* pm);
  void RemoveEmptyCalcedPatterns();

  // Selection
  void SetCurrentPattern(PatternManagerPtr pmp) { curpats.assign(1, pmp); }
  void SetCurrentBlock(BlockManagerPtr bmp) { curblocks.assign(1, bmp); }
  void SetCurrentPatterns(const std::vector<std::string>& inames);
  void SetCurrentBlocks(const std::vector<std::string>& inames);
  std::vector<std::string> GetCurrentPatternINames();
  std::vector<std::string> GetCurrentBlockINames();
  int AddToCur(PointManager* pm);
  int RemoveFromCur(PointManager* pm);
  void SetAllFaded(bool faded);

  // Measuring
  int CalcDimensions();
  float GetMinXCur();
  float GetMinYCur();
  float GetMaxXCur();
  float GetMaxYCur();
  float GetWidthCur() { return GetMaxXCur() - GetMinXCur(); }
  float GetHeightCur() { return GetMaxYCur() - GetMinYCur(); }
  float GetMidXCur() { return (GetMinXCur() + GetMaxXCur()) * 0.5f; }
  float GetMidYCur() { return (GetMinYCur() + GetMaxYCur()) * 0.5f; }
  std::vector<float> GetCurScales();
  std::vector<float> GetCurScaleXs();
  std::vector<float> GetCurScaleYs();
  std::vector<float> GetCurRotations();
  std::vector<entities::Point> GetCurOffsets();
  PointList GetCurSnapPoints();
  bool IsPMInside(PointManager* pm, PointManagerType::PointManagerType type);

  // Transforming the selection or the whole quilt
  void CalcCurTrans();
  int ModCurOffset(float x, float y, bool calctrans);
  int ModCurScaleX(float change, bool calctrans);
  int ModCurScaleY(float change, bool calctrans);
  int ModCurRotationRadians(float radians, entities::Point rotatepoint, bool calctrans);
  int ModCurRotationDegrees(float degrees, entities::Point rotatepoint, bool calctrans);
  void RotateRadians(float radians);
  void RotateDegrees(float degrees);

  // Grouping the selection into one temporary pattern and back
  int GroupCurPMs();
  int UnGroupCurPMs();

  // Undo stack; screens push before every change, the model never does.
  void PushUndoStack();
  void PopUndoStack();
  void AdvanceUndoStack();
  void RestoreUndoStack(unsigned pos);
  void ClearUndoStack();

 protected:
  // Empties the stitching order of the quilt this collection belongs to.
  virtual void ResetStitchingOrder() {}

 private:
  float CurBound(float PointManager::*bound, bool lowest);
  int ModCurScale(int (PointManager::*set)(float), float PointManager::*axis, float change,
                  bool calctrans);
  template <class Value>
  std::vector<Value> CurValues(Value PointManager::*member);
  // Rotates `objects` about `rotatepoint` (positions by the full angle).
  void RotateObjects(const DynamicJoinVector& objects, float radians,
                     entities::Point rotatepoint);
  void CalcAllTrans();
  PatternManagerPtr FindPattern(const std::string& iname);
};

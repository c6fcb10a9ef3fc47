#pragma once
#include <iosfwd>
#include <vector>

#include "model/PatternManager.h"

// A closed outline laid on the quilt: the area a pattern is fitted into, a
// clipping outline or a no-sew zone. In the quilt file it is stored as placed
// (the transform already applied) in a block record.
class BlockManager : public PointManager {
 public:
  // One candidate placement of a pattern found by the fit search.
  struct _fitresults {
    float rot;  // degrees
    float scale;
    int percentinside;
    float offsetx, offsety;
    bool flipx;
    _fitresults(float rot, float scale, int percentinside, float offsetx, float offsety,
                bool flipx)
        : rot(rot), scale(scale), percentinside(percentinside), offsetx(offsetx),
          offsety(offsety), flipx(flipx) {}
  };

  enum Direction { Right = 0, Up = 1, Left = 2, Down = 3, NoDirection = 4 };

  // The record keeps names in 128-byte buffers with their terminator.
  static const unsigned MaxRecordText = 126;

  std::vector<_fitresults> fitresults;
  bool nosewzone;

  BlockManager();
  // A duplicate of a closed `parent` moved by the offsets; an empty block
  // when the parent is missing or open.
  BlockManager(BlockManager* parent, float moveoffsetx, float moveoffsety);
  ~BlockManager() override;

  int Init();
  PointList GetSnapPoints() override;
  int PercentInside(PatternManager* pmgr);

  // Moves, turns, mirrors and scales the pattern to the largest placement
  // found inside this block: 0, or 1 when nothing fitted and the pattern was
  // put at the block's centre at its standard size.
  int FitPatOnBlock(PatternManagerPtr pmgrin);
  // The same; with `keeporientation` the pattern is only scaled and moved,
  // whatever the configuration allows.
  int FitPatOnBlock(PatternManagerPtr pmgrin, bool keeporientation);
  // The coarse stage: every placement of offsets on a gridsize x gridsize
  // grid over the area, rotations, mirror images and scalesize scale steps
  // that lies wholly inside is appended to fitresults. -1 when scalesize < 2.
  int FitPatOnGrid(PatternManager* pmgr, float areaminx, float areaminy, float areamaxx,
                   float areamaxy, int gridsize, int scalesize);
  // Best first: most inside, then largest scale, right angles preferred.
  static bool fitresultssort(_fitresults lhs, _fitresults rhs);

  // Set while a fit may neither turn nor mirror the pattern.
  bool fitkeepsorientation = false;

  int WriteStreamForQuilt(std::ostream& outstream);
  int ReadStreamForQuilt(std::istream& instream);
};

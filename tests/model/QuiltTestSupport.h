#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/Glob.h"
#include "model/QuiltManager.h"

namespace quilttest {

// Points in the object's own coordinates as one list, placed at `offset`.
template <class Manager>
boost::shared_ptr<Manager> Outline(const std::vector<entities::Point>& points,
                                   entities::Point offset = entities::Point(0, 0)) {
  boost::shared_ptr<Manager> object(new Manager);
  object->AddNewPointList();
  for (const entities::Point& p : points) object->AddPoint(p);
  object->SetOffset(offset, false);
  object->CalcTrans(0);
  return object;
}

// A pattern of one straight line from `from` to `to`.
inline PatternManagerPtr LinePattern(entities::Point from, entities::Point to) {
  return Outline<PatternManager>({from, to});
}

// A closed square of side `side` centred on the origin, placed at `offset`.
inline std::vector<entities::Point> Square(float side) {
  const float h = side / 2;
  return {{-h, -h}, {h, -h}, {h, h}, {-h, h}, {-h, -h}};
}

inline PatternManagerPtr SquarePattern(entities::Point offset, float side = 2) {
  return Outline<PatternManager>(Square(side), offset);
}

inline BlockManagerPtr SquareBlock(entities::Point offset, float side = 2) {
  return Outline<BlockManager>(Square(side), offset);
}

// The open quilt (Glob::qmgr) for the life of a test.
class OpenQuiltTest : public ::testing::Test {
 protected:
  void SetUp() override { Glob::qmgr.reset(new QuiltManager); }
  void TearDown() override { Glob::qmgr.reset(); }
  QuiltManager& open() { return *Glob::qmgr; }

  // An order of one pattern with the sewing run under way.
  static void StartSewing(QuiltManager& quilt, const std::string& iname) {
    quilt.seqmgr->SetCurIName(iname);
    quilt.seqmgr->CommitCur();
    quilt.seqmgr->curdistance = 5;
  }
  static bool IsSewing(QuiltManager& quilt, const std::string& iname) {
    return quilt.seqmgr->Contains(iname) && quilt.seqmgr->curdistance == 5;
  }
};

}  // namespace quilttest

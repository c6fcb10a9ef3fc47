/*
 * Checks the snap-point and alignment marks that View draws for patterns and blocks in the global
 * QuiltManager. The fixture places one visible pattern, one hidden pattern and one hidden block,
 * each a 2-inch square, and the tests vary the interface mode, the mouse button, the selection and
 * the sequence position before probing pixels beside each snap point. Because the interface mode
 * lives in a global, TearDown puts it back to NormalMode.
 */
#include <gtest/gtest.h>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "model/QuiltManager.h"
#include "view/DrawingFixture.h"
#include "view/View.h"

using entities::Point;

namespace {

using namespace viewtest;

// kSnap is the colour expected for snap marks; kBlack for alignment marks.
const Color kSnap(0, 0xB4, 0), kBlack(0, 0, 0);

template <class Manager>
boost::shared_ptr<Manager> Square(Point centre) {
  // Builds a closed square with corners at ±1 around the origin, moves it to centre, and then
  // calls CalcTrans(0) so its snap points are worked out at that position.
  boost::shared_ptr<Manager> object(new Manager);
  object->AddNewPointList();
  for (const Point& d : {Point(-1, -1), Point(1, -1), Point(1, 1), Point(-1, 1), Point(-1, -1)}) object->AddPoint(d);
  object->SetOffset(centre, false);
  object->CalcTrans(0);
  return object;
}

class SnapDrawing : public Drawing {
 protected:
  void SetUp() override {
    Drawing::SetUp();
    Glob::qmgr.reset(new QuiltManager);
    pattern = Square<PatternManager>(Point(5, 10));
    hiddenpattern = Square<PatternManager>(Point(15, 10));
    hiddenblock = Square<BlockManager>(Point(25, 10));
    hiddenpattern->SetIsVisible(false);
    hiddenblock->SetIsVisible(false);
    quilt().Add(pattern);
    quilt().Add(hiddenpattern);
    quilt().Add(hiddenblock);
    // Clears the current patterns and blocks after adding, so each test starts with nothing
    // current and picks its selection itself.
    quilt().curpats.clear();
    quilt().curblocks.clear();
  }
  void TearDown() override {
    // The mode is a global shared by all tests, so it is reset before the quilt is dropped.
    Glob::ifmgr->currentmode = NormalMode;
    Glob::qmgr.reset();
    Drawing::TearDown();
  }
  QuiltManager& quilt() { return *Glob::qmgr; }
  // The right side of a snap point's mark: the square's outline 5 pixels
  // right of the point, or the dragged point's ring 20 pixels right.
  bool MarkedRightOf(const Point& p, int pixels, Color col) const {
    // Looks along the row of the point, a fixed number of pixels to the right on screen.
    return SameRgb(col, At(view->ScreenX(p.x) + pixels, view->ScreenY(p.y)));
  }

  PatternManagerPtr pattern, hiddenpattern;
  BlockManagerPtr hiddenblock;
};

TEST_F(SnapDrawing, HiddenPatternsGetNoMarksHiddenBlocksDo) {
  view->DrawSnapPoints();
  ASSERT_FALSE(pattern->GetSnapPoints().ps.empty());
  for (const Point& p : pattern->GetSnapPoints()) EXPECT_TRUE(MarkedRightOf(p, 5, kSnap)) << p.x << "," << p.y;
  for (const Point& p : hiddenblock->GetSnapPoints()) EXPECT_TRUE(MarkedRightOf(p, 5, kSnap)) << p.x << "," << p.y;
  // A band from x 13 inches, 80 pixels wide, running down the View's full height, covering the
  // hidden pattern on the left part of its square.
  EXPECT_EQ(gui::core::Rect(), DrawnIn(gui::core::Rect(Sint16(view->ScreenX(13)), 0, Uint16(4 * 20), 682)))
      << "nothing around the hidden pattern";
}

TEST_F(SnapDrawing, DraggedPointRingedOnlyWhileHeldInItsMode) {
  quilt().curpats = {pattern};
  quilt().curblocks = {hiddenblock};
  // Snap point 0 of each current object is the one treated as dragged.
  view->cursnap = 0;
  const Point patternsnap = pattern->GetSnapPoints()[0];
  const Point blocksnap = hiddenblock->GetSnapPoints()[0];
  const struct {
    ProgramMode mode;
    bool held;
    bool patternringed, blockringed;
  } cases[] = {{PatternEditMode, true, true, false},
               {PatternEditMode, false, false, false},
               {BlockEditMode, true, false, true},
               {NormalMode, true, false, false}};
  for (const auto& c : cases) {
    Glob::ifmgr->currentmode = c.mode;
    view->mouseDown = c.held;
    Probe::Fill(kWhite);
    view->DrawSnapPoints();
    EXPECT_EQ(c.patternringed, MarkedRightOf(patternsnap, 20, kSnap)) << c.mode << " " << c.held;
    EXPECT_EQ(c.blockringed, MarkedRightOf(blocksnap, 20, kSnap)) << c.mode << " " << c.held;
  }
  // Releases the button so the flag does not carry into later draws.
  view->mouseDown = false;
}

TEST_F(SnapDrawing, SelectedObjectsSnapPointsByMode) {
  quilt().curpats = {pattern};
  Glob::ifmgr->currentmode = NormalMode;
  view->DrawCurSnapPoints();
  // In NormalMode only the selected block's points are drawn, and none is selected here.
  EXPECT_EQ(gui::core::Rect(), DrawnIn()) << "no block selected";

  Glob::ifmgr->currentmode = PatternEditMode;
  view->DrawCurSnapPoints();
  for (const Point& p : pattern->GetSnapPoints()) EXPECT_TRUE(MarkedRightOf(p, 5, kSnap));
}

TEST_F(SnapDrawing, AlignmentMarksBlocksAndThePatternsSewnSoFar) {
  for (const PatternManagerPtr& p : {pattern, hiddenpattern}) {
    quilt().seqmgr->SetCurIName(p->GetIName());
    quilt().seqmgr->CommitCur();
  }
  // With the sequence position at 0, only the first committed pattern is expected to be marked;
  // blocks are marked whether hidden or not.
  quilt().seqmgr->current = 0;
  view->DrawAlignmentPoints();
  for (const Point& p : hiddenblock->GetSnapPoints()) EXPECT_TRUE(MarkedRightOf(p, 5, kBlack));
  for (const Point& p : pattern->GetSnapPoints()) EXPECT_TRUE(MarkedRightOf(p, 5, kBlack));
  for (const Point& p : hiddenpattern->GetSnapPoints()) EXPECT_FALSE(MarkedRightOf(p, 5, kBlack)) << p.x << "," << p.y;
}

}  // namespace

#include <gtest/gtest.h>

#include <vector>

#include "model/PatternManager.h"
#include "view/DrawingFixture.h"
#include "view/View.h"

namespace {

using CopiesTest = viewtest::Drawing;

// A copy is passed over only when none of its pixels, strokes and smoothing
// included, could fall in the box shown: a copy whose smoothing alone
// reaches into the box is drawn, and one that reaches out of it is drawn
// whole.
TEST_F(CopiesTest, OnlyCopiesThatCannotTouchTheBoxShownArePassedOver) {
  // A stroke 20 pixels long.
  PatternManager stroke;
  stroke.AddNewPointList();
  stroke.AddPoint(0, 2);
  stroke.AddPoint(1, 2);
  const PixelBox shown{100, 0, 200, 681};
  const struct {
    int start, probe;
    bool drawn;
  } cases[] = {{40, 50, false}, {79, 89, true}, {190, 205, true}, {205, 215, false}};
  std::vector<entities::Point> shifts;
  for (const auto& c : cases) shifts.emplace_back(c.start / view->dpi, 0);
  view->DrawCopies(stroke, Color(0xFF0000FFu), 3, shifts, shown);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    EXPECT_EQ(c.drawn, Marked(c.probe, view->ScreenY(2)));
  }
}

}  // namespace

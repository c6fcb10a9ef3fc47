#pragma once
#include <gtest/gtest.h>

#include "gui/GuiFixture.h"
#include "support/AppFixture.h"
#include "view/View.h"

namespace gui {
namespace core {
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}
}  // namespace core
}  // namespace gui

namespace viewtest {

// The toolkit tests' pixel probes.
struct Probe : guitest::GuiFixture {
  using GuiFixture::Drawn;
  using GuiFixture::Fill;
  using GuiFixture::PixelAt;
};

const Color kWhite(255, 255, 255);
const gui::core::Rect kViewArea(0, 0, 768, 682);

inline bool SameRgb(Color a, Color b) {
  return a.GetR() == b.GetR() && a.GetG() == b.GetG() && a.GetB() == b.GetB();
}

// The View of the fixture: 20 pixels per inch, quilt origin at its bottom
// left, so quilt (x, y) is pixel (20x, 682 - 20y); drawn on a white display.
class Drawing : public testsupport::GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    Probe::Fill(kWhite);
  }
  static Color At(int x, int y) { return Probe::PixelAt(x, y); }
  static bool Marked(int x, int y) { return !SameRgb(At(x, y), kWhite); }
  static gui::core::Rect DrawnIn(const gui::core::Rect& area = kViewArea) { return Probe::Drawn(area, kWhite); }
  // The pixel of a quilt point.
  Color AtInches(float x, float y) const { return At(view->ScreenX(x), view->ScreenY(y)); }
};

}  // namespace viewtest

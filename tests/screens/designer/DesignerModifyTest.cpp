/*
 * Drives the designer's Modify and Delete pages with synthetic touches, then checks the quilt, the
 * selection and the handles that result. Each test adds patterns, enters a page and mode through
 * buttons, then sends press, move and release events at the pixels At gives for quilt inches. The
 * tests cover resizing, turning, bending, influenced point drags, snapping, point and element
 * deletion with undo, selection toggling and handle placement. A last test compares a handle image
 * with its file. Entering a page turns grid snapping off, so a case that needs snapping sets it
 * again afterwards.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/PolylinePattern.h"
#include "model/QuiltTestSupport.h"
#include "mrlib/mrlib.h"

namespace {

using designertest::At;
using designertest::Pixel;
using entities::Point;

// Checks both coordinates against one tolerance and tags each failure with `what`, so the failing
// case in a table can be told apart.
void ExpectAt(Point p, Point expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(p.x, expected.x, tolerance) << what;
  EXPECT_NEAR(p.y, expected.y, tolerance) << what;
}

// Adds helpers for entering a page, tapping and adding squares to the base designer fixture.
class DesignerModifyTest : public designertest::DesignerFixture {
 protected:
  // The designer's modify page in `mode`, grid snapping off.
  void Enter(const std::string& page, const std::string& mode) {
    // Snapping is set after Open and before any page is pressed, so every later touch on the page
    // meets it off.
    Open();
    designer->cursnapgridmode = SnapGridOff;
    Press(page + ".but");
    Press(page + "." + mode + ".but");
  }
  // A press and a release at one pixel with no move between; the tests use it to pick or unpick
  // what lies under that pixel.
  void Tap(const Pixel& p) {
    Send(SDL_MOUSEBUTTONDOWN, p.first, p.second);
    Send(SDL_MOUSEBUTTONUP, p.first, p.second);
  }
  // Adds a square of the given side about `at`, so AddSquare({10, 15}, 4) spans 8..12 by 13..17.
  // The pattern is returned so a test can inspect it after the gesture.
  PatternManagerPtr AddSquare(Point at, float side) {
    PatternManagerPtr p = quilttest::SquarePattern(at, side);
    quilt().Add(p);
    return p;
  }
};

// A 4 in square about (10, 15): bounds 8..12 by 13..17. A drag starts on a
// handle, decides its gesture after 4 pixels, then follows the finger.
TEST_F(DesignerModifyTest, ResizeHandlesMoveTheirEdgesOnlyAndStopAtATenthOfAnInch) {
  // Each case names a handle by its quilt point, says where the finger ends and gives the bounds
  // expected afterwards. The last two drag an edge beyond the opposite one, and the moved edge
  // stops 0.1 in short of it: 11.9 against 12, and 16.9 against 17.
  const struct {
    const char* what;
    Point handle, to;
    float turn;
    float minx, miny, maxx, maxy;
  } cases[] = {
      {"right edge arrow", {12, 15}, {14, 15}, 0, 8, 13, 14, 17},
      {"top right corner arrow", {12, 17}, {14, 18}, 0, 8, 13, 14, 18},
      {"left edge past the right edge", {8, 15}, {13, 15}, 0, 11.9f, 13, 12, 17},
      {"bottom edge past the top edge", {10, 13}, {10, 20}, 0, 8, 16.9f, 12, 17},
  };
  for (const auto& c : cases) {
    // The quilt is emptied and the page entered again for each case, so every case starts from the
    // same single square.
    quilt().Init();
    AddSquare({10, 15}, 4);
    Enter("Modify", "Elements");
    const Pixel from = At(c.handle.x, c.handle.y), to = At(c.to.x, c.to.y);
    Send(SDL_MOUSEBUTTONDOWN, from.first, from.second);
    // A first step of 5 px, past the 4 px threshold, goes right when the target lies to the right
    // and up when the target's pixel lies higher, so the gesture is decided in the drag's own
    // direction. The left edge case (8 to 13) steps right; the bottom edge case (13 to 20) steps
    // up.
    Move(from.first + (to.first > from.first ? 5 : 0), from.second - (to.second < from.second ? 5 : 0));
    // Then the finger jumps to the target in one move.
    Move(to.first, to.second);
    Send(SDL_MOUSEBUTTONUP, to.first, to.second);
    EXPECT_NEAR(quilt().GetMinXCur(), c.minx, 0.01) << c.what;
    EXPECT_NEAR(quilt().GetMinYCur(), c.miny, 0.01) << c.what;
    EXPECT_NEAR(quilt().GetMaxXCur(), c.maxx, 0.01) << c.what;
    EXPECT_NEAR(quilt().GetMaxYCur(), c.maxy, 0.01) << c.what;
    // The width editor must follow the box; in the right edge case it reads 14 - 8 = 6.
    EXPECT_NEAR(designer->modifyelementwidthsw->GetValFloat(), c.maxx - c.minx, 0.01) << c.what;
  }
}

TEST_F(DesignerModifyTest, AResizedTurnedElementComesOutBakedUnturnedInPlace) {
  PatternManagerPtr p = AddSquare({10, 15}, 4);
  // The square is turned 30 degrees, then CalcTrans and CalcDimensions run, so the bounds read
  // below belong to the turned square before the page is entered.
  p->SetRotation(float(M_PI / 6), false);
  p->CalcTrans(0);
  quilt().CalcDimensions();
  Enter("Modify", "Elements");
  const float minx = quilt().GetMinXCur(), maxx = quilt().GetMaxXCur(), miny = quilt().GetMinYCur();
  // The drag starts at the middle of the turned box's right edge and ends 1 in further right.
  const Pixel from = At(maxx, quilt().GetMidYCur()), to = At(maxx + 1, quilt().GetMidYCur());
  Send(SDL_MOUSEBUTTONDOWN, from.first, from.second);
  Move(from.first + 5, from.second);
  Move(to.first, to.second);
  Send(SDL_MOUSEBUTTONUP, to.first, to.second);
  // After the resize the turn must be folded into the points: rotation is back to 0 and no effect
  // is left. The left and bottom bounds stay put and the right edge moves by the 1 in dragged.
  EXPECT_FLOAT_EQ(p->rotation, 0);
  EXPECT_TRUE(p->effecttype.empty());
  EXPECT_NEAR(quilt().GetMinXCur(), minx, 0.01);
  EXPECT_NEAR(quilt().GetMinYCur(), miny, 0.01);
  EXPECT_NEAR(quilt().GetMaxXCur(), maxx + 1, 0.06);
}

// The finger turns clockwise about the box centre (15, 20), 0.4 degrees a
// drag event, 15.5 in away.
TEST_F(DesignerModifyTest, ThreeDragsOfFourTenthsOfADegreeTurnTheSelectionOneDegree) {
  PatternManagerPtr p = AddSquare({15, 20}, 4);
  Enter("Modify", "Elements");
  // The mode editor is switched to Rotate and modangle is zeroed, so the angle gathered below
  // starts from nothing.
  designer->modifyelementmodesw->SetValString("Rotate", true, true);
  designer->modangle = 0;
  const Pixel centre = At(15, 20);
  // Gives the finger position at `degrees` on a 310 px circle about the box centre's pixel. Screen
  // y grows downwards, so the sine is subtracted and negative angles go clockwise on screen.
  const auto finger = [&](float degrees) {
    const float r = 310, a = degrees * float(M_PI) / 180;
    return Pixel(centre.first + int(std::lround(r * std::cos(a))), centre.second - int(std::lround(r * std::sin(a))));
  };
  // The press lands 300 px right of the centre, and the 5 px move passes the gesture threshold
  // before any turning step.
  Send(SDL_MOUSEBUTTONDOWN, centre.first + 300, centre.second);
  Move(centre.first + 305, centre.second);
  // After 0.4 and 0.8 degrees the rotation editor must still read 0, because only a whole degree
  // reaches it.
  for (float degrees : {-0.4f, -0.8f}) {
    Move(finger(degrees).first, finger(degrees).second);
    EXPECT_FLOAT_EQ(designer->modifyelementrotationsw->GetValFloat(), 0);
  }
  Move(finger(-1.2f).first, finger(-1.2f).second);
  Send(SDL_MOUSEBUTTONUP, finger(-1.2f).first, finger(-1.2f).second);
  // At 1.2 degrees the editor reads 1, and modangle is expected to keep about the 0.2 left over
  // (1.2 minus the 1 applied).
  EXPECT_FLOAT_EQ(designer->modifyelementrotationsw->GetValFloat(), 1);
  EXPECT_NEAR(designer->modangle, 0.2, 0.1);
  // Clockwise by one degree about the box centre.
  Point corner(17, 22);
  // Turning the square's top right corner by minus one degree, in radians, about (15, 20) gives
  // the place where a stitch must now lie.
  mrlib::rotatearoundpointr(corner.x, corner.y, -float(M_PI) / 180, 15, 20);
  p->CalcTrans(0);
  float nearest = 1e9f;
  // Finds the stitch nearest that corner in the first list. A distance within 1e-3 means the
  // square turned by exactly one degree, not by 1.2.
  for (const Point& s : p->pointstran[0].ps) nearest = std::min(nearest, s.DistanceTo(corner));
  EXPECT_LT(nearest, 1e-3);
}

// Bending from the top right corner: the corner goes with the finger, the
// diagonal through the two neighbouring corners stays.
TEST_F(DesignerModifyTest, BendingACornerMovesItWithTheFingerAndKeepsTheOtherDiagonal) {
  // The four corners of a 4 in square, its centre, and a point half way from the centre to the top
  // right corner, all placed at offset (10, 15).
  PatternManagerPtr p =
      quilttest::Outline<PatternManager>({{-2, 2}, {2, 2}, {2, -2}, {-2, -2}, {0, 0}, {1, 1}}, {10, 15});
  quilt().Add(p);
  Enter("Modify", "Elements");
  designer->modifyelementmodesw->SetValString("Distort", true, true);
  const Pixel from = At(12, 17), to = At(13, 18);
  // The drag moves the top right corner from (12, 17) by 1 in each way, to (13, 18).
  Stroke({from, to});
  ASSERT_EQ(p->pointstran.size(), 1u);
  const std::vector<Point>& s = p->pointstran[0].ps;
  ASSERT_EQ(s.size(), 6u);
  // The neighbouring corners (8, 17) and (12, 13) span the diagonal that stays. The far corner and
  // the centre stay too, and the point half way to the moved corner moves half the drag, 0.5 in
  // each way.
  ExpectAt(s[0], {8, 17}, 1e-3, "top left");
  ExpectAt(s[1], {13, 18}, 1e-3, "top right, with the finger");
  ExpectAt(s[2], {12, 13}, 1e-3, "bottom right");
  ExpectAt(s[3], {8, 13}, 1e-3, "bottom left, beyond the diagonal");
  ExpectAt(s[4], {10, 15}, 1e-3, "centre, on the diagonal");
  ExpectAt(s[5], {11.5f, 16.5f}, 1e-3, "half way to the corner, half the drag");
  ExpectAt(designer->mes.rect[0], {13, 18}, 1e-3, "the box corner");
}

TEST_F(DesignerModifyTest, WithAnInfluenceNearPointsFollowTheFingerByTheirDistance) {
  PatternManagerPtr p = quilttest::Outline<PatternManager>({{5, 10}, {6, 10}, {7, 10}, {8, 10}});
  quilt().Add(p);
  Enter("Modify", "ControlPoints");
  // With an influence of 2 in, the neighbour 1 in from the grabbed point moves half of the 1 in
  // drag, and a point 2 in or more away does not move at all.
  designer->influencesw->SetVal(2.0f, false, false);
  const Pixel from = At(5, 10), to = At(5, 11);
  Stroke({from, to});
  ASSERT_EQ(p->pointstran.size(), 1u);
  const std::vector<Point>& s = p->pointstran[0].ps;
  ExpectAt(s[0], {5, 11}, 1e-3, "under the finger");
  ExpectAt(s[1], {6, 10.5f}, 1e-3, "1 in away: half");
  ExpectAt(s[2], {7, 10}, 1e-3, "2 in away: not at all");
  ExpectAt(s[3], {8, 10}, 1e-3, "beyond");
  // The drag moves the outline's points themselves and leaves the pattern without control points.
  EXPECT_TRUE(p->epoints.empty());
}

// The end (8, 10) of one polyline is dragged towards a point (10.5, 14.5) of
// another; the grid is on.
TEST_F(DesignerModifyTest, AStrictlyNearerTargetWinsOverTheGridAndATieGoesToTheGrid) {
  // Each case says whether snapping is on, gives the grid spacing, where the finger stops and
  // where the end must land. In the first case the target is 0.07 in away and grid point (10, 14)
  // is 0.64 in away, so the target wins. In the second the target is 0.5 in away and (11, 14) only
  // 0.22 in. In the tie, (10, 14) and the target are both 0.354 in away, and the grid wins.
  const struct {
    const char* what;
    bool snap;
    GridMode grid;
    Point finger, lands;
  } cases[] = {
      {"target much nearer", true, Grid1, {10.45f, 14.45f}, {10.5f, 14.5f}},
      {"grid point nearer", true, Grid1, {10.8f, 14.1f}, {11, 14}},
      {"quarter-inch grid", true, Grid14, {10.8f, 14.1f}, {10.75f, 14}},
      {"tie", true, Grid1, {10.25f, 14.25f}, {10, 14}},
      {"grid snapping off: only the target", false, Grid1, {10.8f, 14.1f}, {10.5f, 14.5f}},
      {"nothing in reach with snapping off", false, Grid1, {5.3f, 5.3f}, {5.3f, 5.3f}},
  };
  for (const auto& c : cases) {
    quilt().Init();
    // A fresh two point polyline whose end (8, 10) gets dragged, and a second polyline whose first
    // point is the target.
    PatternManagerPtr dragged = quilttest::PolylinePattern({{5, 10}, {8, 10}});
    quilt().Add(dragged);
    quilt().Add(quilttest::PolylinePattern({{10.5f, 14.5f}, {12, 14}}));
    Enter("Modify", "ControlPoints");
    // These are set after Enter, because Enter turns snapping off.
    designer->cursnapgridmode = c.snap ? SnapGridOn : SnapGridOff;
    designer->curgridmode = c.grid;
    const Pixel from = At(8, 10), to = At(c.finger.x, c.finger.y);
    Stroke({from, to});
    // CalcTrans refreshes the transformed control points, so epointstran[0][1], the dragged end,
    // shows where the drop landed.
    dragged->CalcTrans(0);
    ExpectAt(dragged->epointstran[0][1], c.lands, 1e-4, c.what);
  }
}

TEST_F(DesignerModifyTest, DeletedPointsGoAndUndoPutsThemBackInPlace) {
  std::vector<Point> control;
  // Eight control points stepping up and down: (4, 10), (5, 11), (6, 10) and so on, each at its
  // own pixel.
  for (int i = 0; i < 8; i++) control.push_back(Point(4.0f + i, 10.0f + (i % 2)));
  PatternManagerPtr p = quilttest::PolylinePattern(control);
  quilt().Add(p);
  quilt().Add(quilttest::PolylinePattern({{4, 20}, {6, 22}}));
  // A three point arc is added so a tap on one of its control points can be tried; the page must
  // refuse that point.
  PatternManagerPtr arc(new PatternManager);
  arc->effecttype = "Arc3Point";
  arc->epoints.assign(1, PointList());
  for (const Point& c : {Point(10, 25), Point(12, 27), Point(14, 25)}) arc->epoints[0].push_back(c);
  arc->tainted = true;
  quilt().Add(arc);
  Enter("Delete", "ControlPoints");
  // The Delete button stays hidden until something is picked.
  EXPECT_FALSE(Visible("Delete.Delete.but"));
  // Points 2, 5 and 3 are tapped, out of order.
  for (int i : {2, 5, 3}) Tap(At(control[i].x, control[i].y));
  Tap(At(12, 27));
  EXPECT_EQ(designer->dcp.size(), 1u) << "arc points are refused";
  ASSERT_TRUE(Visible("Delete.Delete.but"));
  Press("Delete.Delete.but");
  std::vector<Point> left = control;
  // Indices are erased from the highest down, so each erase leaves the lower indices in place.
  // Erasing 2 first would shift point 5 to index 4.
  for (int b : {5, 3, 2}) left.erase(left.begin() + b);
  EXPECT_EQ(p->epoints[0].ps, left);
  ASSERT_TRUE(Visible("Delete.Undo.but"));
  Press("Delete.Undo.but");
  // Undo must restore the list exactly and in order, and hide its own button once used.
  EXPECT_EQ(p->epoints[0].ps, control);
  EXPECT_FALSE(Visible("Delete.Undo.but"));
}

TEST_F(DesignerModifyTest, ElementUndoRestoresAndMarksAgain) {
  PatternManagerPtr a = AddSquare({5, 10}, 2), b = AddSquare({15, 10}, 2);
  Enter("Delete", "Elements");
  // One tap inside a, then two inside b. The second tap on b unpicks it, leaving only a marked for
  // deletion.
  Tap(At(6, 10));
  Tap(At(16, 10));
  Tap(At(16, 10));
  ASSERT_EQ(designer->dpelements.size(), 1u);
  Press("Delete.Delete.but");
  ASSERT_EQ(quilt().patterns.size(), 1u);
  EXPECT_EQ(quilt().patterns[0], b);
  // Undo brings a back, marks it again, shows the Delete button and makes a the current pattern.
  Press("Delete.Undo.but");
  ASSERT_EQ(quilt().patterns.size(), 2u);
  EXPECT_EQ(designer->dpelements, std::vector<PatternManagerPtr>{a});
  EXPECT_TRUE(Visible("Delete.Delete.but"));
  ASSERT_EQ(quilt().curpats.size(), 1u);
  EXPECT_EQ(quilt().curpats[0], a);
}

TEST_F(DesignerModifyTest, ATapTogglesAnElementInTheSelectionAndTheBoxFollows) {
  // a spans 4..6 by 9..11 and b spans 13..17 by 8..12. Entering the page leaves b selected alone.
  PatternManagerPtr a = AddSquare({5, 10}, 2), b = AddSquare({15, 10}, 4);
  Enter("Modify", "Elements");
  ASSERT_EQ(quilt().curpats, std::vector<PatternManagerPtr>{b});
  Tap(At(6, 10));
  EXPECT_EQ(quilt().curpats.size(), 2u);
  // With both selected the box spans 4..17 by 8..12, so rect[1] is its top left and rect[3] its
  // bottom right.
  ExpectAt(designer->mes.rect[1], {4, 12}, 1e-4, "top left of both");
  ExpectAt(designer->mes.rect[3], {17, 8}, 1e-4, "bottom right of both");
  Tap(At(6, 10));
  EXPECT_EQ(quilt().curpats, std::vector<PatternManagerPtr>{b});
  // Tapping a again drops it, and the box shrinks back to b's, with top left (13, 12).
  ExpectAt(designer->mes.rect[1], {13, 12}, 1e-4, "top left of one");
}

TEST_F(DesignerModifyTest, HandlesSitOnTheirAnchorsAtEveryZoom) {
  AddSquare({10, 15}, 4);
  Enter("Modify", "Elements");
  // For each of two zoom levels the view is recomputed first and the handle rects second, since
  // the rects are placed from the view's pixels.
  for (float dpi : {20.0f, 40.0f}) {
    view->dpi = dpi;
    view->CalcEndAndViewpoints();
    designer->mes.UpdateOtherRects();
    const Designer::ModifyElementsState& m = designer->mes;
    // These are the pixels of the box centre and edges. The move arrow is centred on the centre
    // and the curved arrows sit just outside the corners. Diagonal arrow 3 is centred on the right
    // edge's x, and arrow 1 on the middle of the top edge.
    const int cx = view->ScreenX(10), cy = view->ScreenY(15);
    EXPECT_EQ(m.movearrow.rect.x, cx - m.movearrow.rect.w / 2) << dpi;
    EXPECT_EQ(m.movearrow.rect.y, cy - m.movearrow.rect.h / 2) << dpi;
    const int rx = view->ScreenX(12), ty = view->ScreenY(17), lx = view->ScreenX(8), by = view->ScreenY(13);
    EXPECT_EQ(m.curvedarrow[0].rect.x, rx) << dpi;
    EXPECT_EQ(m.curvedarrow[0].rect.y, ty - m.curvedarrow[0].rect.h) << dpi;
    EXPECT_EQ(m.curvedarrow[1].rect.x, lx - m.curvedarrow[1].rect.w) << dpi;
    EXPECT_EQ(m.curvedarrow[2].rect.y, by) << dpi;
    EXPECT_EQ(m.diagarrow[3].rect.x, rx - m.diagarrow[3].rect.w / 2) << dpi;
    EXPECT_EQ(m.arrow[1].rect.y, ty - m.arrow[1].rect.h / 2) << dpi;
    EXPECT_EQ(m.arrow[1].rect.x, cx - m.arrow[1].rect.w / 2) << dpi;
  }
}

// The handles are drawn half transparent: every pixel's alpha is half the
// image file's, colours untouched.
TEST_F(DesignerModifyTest, HandleImagesHaveTheirAlphaHalved) {
  const std::string file = "data/images/designer/movearrow.png";
  // The libpng simplified API reads the file as 8-bit RGBA, four bytes a pixel, with rows packed
  // because the stride given is 0.
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, file.c_str()));
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  SDL_Surface* handle = designer->mes.movearrow.surface.get();
  ASSERT_NE(handle, nullptr);
  // Equal widths let y * w + x index both images alike.
  ASSERT_EQ(handle->w, int(image.width));
  int seen = 0;
  for (int y = 0; y < handle->h; y++)
    for (int x = 0; x < handle->w; x++) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(sdl::getpixel(handle, x, y), handle->format, &r, &g, &b, &a);
      const png_byte* want = &pixels[size_t(y * handle->w + x) * 4];
      // Alpha is compared after integer halving, so a file alpha of 255 must appear as 127. Colour
      // is checked only where the file's pixel is not fully transparent.
      ASSERT_EQ(a, want[3] / 2) << x << ", " << y;
      if (want[3] > 0) {
        ASSERT_EQ(r, want[0]) << x << ", " << y;
        seen++;
      }
    }
  // More than 100 visible pixels must have been compared, so an almost empty image cannot pass.
  EXPECT_GT(seen, 100);
}

}  // namespace

/*
 * Tests the designer's main flow: which mode steps and page changes run for each button sequence,
 * and the titles, instructions, marks and editors each mode shows. It also covers leaving back to
 * the caller and what strokes drawn on the Add page make. Steps reads the captured log and keeps
 * only the designer's SetMode calls and the arc mode's enter and exit steps, so a case can compare
 * their order. Strokes are checked against their own thinning and against a circumcircle worked
 * out in the test, and the view is probed for drawn pixels. The last test sends one motion event
 * straight to the designer with the zoom tool on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DesignerFixture.h"
#include "entities/Stroke.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltTestSupport.h"
#include "screens/base/Placeholder.h"
#include "view/DrawingFixture.h"

namespace {

using designertest::At;
using designertest::Inches;
using designertest::Pixel;
using entities::Point;

// Adds log parsing and lookups of texts and visible editors to the base designer fixture.
class DesignerTest : public designertest::DesignerFixture {
 protected:
  // The order of the designer's mode steps and page changes in the log.
  std::vector<std::string> Steps() {
    // The log is split on newlines, and a line counts when it starts with one of the three
    // prefixes. Its first 10 characters, "Designer::", are cut off, and so is anything after the
    // first closing bracket, so "Designer::SetMode(add, )" becomes "SetMode(add, )".
    std::vector<std::string> steps;
    const std::string log = Log();
    size_t at = 0;
    while (at < log.size()) {
      size_t end = log.find('\n', at);
      // The last line may have no newline.
      if (end == std::string::npos) end = log.size();
      const std::string line = log.substr(at, end - at);
      for (const char* step : {"Designer::SetMode(", "Designer::OnExitModeAddArc", "Designer::OnEnterModeAddArc"})
        if (line.compare(0, std::string(step).size(), step) == 0) steps.push_back(line.substr(10, line.find(')') - 9));
      at = end + 1;
    }
    return steps;
  }
  // Texts are looked up under the "Designer." prefix.
  std::string Text(const std::string& label) { return designer->GetTextWidget("Designer." + label); }
  // The shown editors of the modify page, in a fixed order.
  std::string ShownEditors() {
    // Names the visible editors, joined by single spaces, for instance "Mode Element.Width
    // Element.Height".
    std::string shown;
    for (const char* e : {"Influence", "Mode", "Element.Width", "Element.Height", "Element.Rotation"})
      if (Visible(std::string("Modify.") + e + ".sw")) shown += std::string(shown.empty() ? "" : " ") + e;
    return shown;
  }
};

TEST_F(DesignerTest, PagePressesLeaveAndEnterModesInOrder) {
  // Each case lists the buttons pressed on the opened designer, the steps logged, the page and
  // mode left in force, and the pattern count. Entering arc mode adds an empty arc, so a count of
  // 1 marks an arc still there and 0 marks one taken out by the exit step.
  const struct {
    const char* what;
    std::vector<std::string> presses;
    std::vector<std::string> steps;
    const char* page;
    const char* mode;
    size_t patterns;
  } cases[] = {
      {"a page opens in its first mode", {"Add.but"}, {"SetMode(add, )"}, "add", "polyline", 0},
      {"its own page again does nothing", {"Add.but", "Add.but"}, {"SetMode(add, )"}, "add", "polyline", 0},
      {"the mode in force restarts",
       {"Add.but", "Add.Arc.but", "Add.Arc.but"},
       {"SetMode(add, )", "SetMode(add, arc)", "OnEnterModeAddArc()", "SetMode(add, arc)", "OnExitModeAddArc()",
        "OnEnterModeAddArc()"},
       "add", "arc", 1},
      {"leaving the arc mode takes its empty arc out",
       {"Add.but", "Add.Arc.but", "Modify.but"},
       {"SetMode(add, )", "SetMode(add, arc)", "OnEnterModeAddArc()", "SetMode(modify, )", "OnExitModeAddArc()"},
       "modify", "controlpoints", 0},
      {"back from the add page runs no exit step",
       {"Add.but", "Add.Arc.but", "back.but", "Modify.but"},
       {"SetMode(add, )", "SetMode(add, arc)", "OnEnterModeAddArc()", "SetMode(main, )", "SetMode(modify, )"},
       "modify", "controlpoints", 1},
      {"back from the modify page keeps its mode until the next page",
       {"Modify.but", "Modify.Elements.but", "back.but"},
       {"SetMode(modify, )", "SetMode(modify, elements)"},
       "main", "elements", 0},
      {"the delete page opens on points", {"Delete.but"}, {"SetMode(delete, )"}, "delete", "controlpoints", 0},
  };
  for (const auto& c : cases) {
    // The quilt is emptied and the designer reopened for each case. The Log call right after drops
    // the output of opening, so only the presses' steps are compared.
    quilt().Init();
    Open();
    Log();
    for (const std::string& p : c.presses) Press(p);
    EXPECT_EQ(Steps(), c.steps) << c.what;
    EXPECT_EQ(designer->activescreen, c.page) << c.what;
    EXPECT_EQ(designer->mode, c.mode) << c.what;
    EXPECT_EQ(quilt().patterns.size(), c.patterns) << c.what;
    const struct {
      const char* widget;
      const char* page;
    } pages[] = {{"Add", "add"}, {"Modify", "modify"}, {"Delete", "delete"}};
    // Each page's panel is visible, and its button marked, exactly when that page is the active
    // one.
    for (const auto& p : pages) {
      const bool on = designer->activescreen == p.page;
      EXPECT_EQ(Visible(p.widget), on) << c.what << ": page " << p.page;
      EXPECT_EQ(Marked(std::string(p.widget) + ".but"), on) << c.what << ": button " << p.page;
    }
  }
}

TEST_F(DesignerTest, EachModeShowsItsTextsMarksAndEditors) {
  Open();
  EXPECT_EQ(Text("title.label"), "Designer");
  EXPECT_EQ(Text("instructiona.label"), "Select your main operation below.");

  Press("Add.but");
  Press("Add.Arc.but");
  EXPECT_EQ(Text("title.label"), "Designer - Add");
  // In arc mode the first instruction line still names the PolyLine, and the text runs over two
  // labels.
  EXPECT_EQ(Text("instructiona.label"), "Draw your PolyLine in the main");
  EXPECT_EQ(Text("instructionb.label"), "screen area.");
  EXPECT_TRUE(Marked("Add.Arc.but"));
  EXPECT_FALSE(Marked("Add.Polyline.but"));
  EXPECT_FALSE(Marked("Add.Pattern.but"));

  Press("Modify.but");
  EXPECT_EQ(Text("title.label"), "Designer - Modify");
  EXPECT_EQ(Text("instructiona.label"), "Modify stuff.");
  EXPECT_EQ(Text("instructionb.label"), "");
  EXPECT_TRUE(Marked("Modify.ControlPoints.but"));
  // In the control point mode only the influence editor shows. Elements shows the mode editor with
  // width and height; Rotate swaps those for rotation; Distort leaves the mode editor alone.
  EXPECT_EQ(ShownEditors(), "Influence");
  Press("Modify.Elements.but");
  EXPECT_TRUE(Marked("Modify.Elements.but"));
  EXPECT_FALSE(Marked("Modify.ControlPoints.but"));
  EXPECT_EQ(ShownEditors(), "Mode Element.Width Element.Height");
  designer->modifyelementmodesw->SetValString("Rotate", true, true);
  EXPECT_EQ(ShownEditors(), "Mode Element.Rotation");
  designer->modifyelementmodesw->SetValString("Distort", true, true);
  EXPECT_EQ(ShownEditors(), "Mode");
  // The mode editor is put back to Move/Scale.
  designer->modifyelementmodesw->SetValString("Move/Scale", true, true);

  Press("Delete.but");
  EXPECT_EQ(Text("title.label"), "Designer - Delete");
  EXPECT_EQ(Text("instructiona.label"), "Delete Points.");
  // Delete and Undo stay hidden while nothing has been picked or deleted.
  EXPECT_FALSE(Visible("Delete.Delete.but"));
  EXPECT_FALSE(Visible("Delete.Undo.but"));
  Press("Delete.Elements.but");
  EXPECT_EQ(Text("instructiona.label"), "Delete Elements.");
  EXPECT_TRUE(Marked("Delete.Elements.but"));
}

TEST_F(DesignerTest, FinishedAndBackOnTheMainPageReturnToTheCaller) {
  // Both the finished button and back, pressed on the main page, must bring back QEditMainPattern.
  // Open runs for each button, so the second starts fresh.
  for (const char* leave : {"Designer.finished.but", "back.but"}) {
    Open();
    Press(leave);
    EXPECT_EQ(Shown(), "QEditMainPattern") << leave;
  }
}

// A wavy stroke across the quilt, 40 finger positions.
std::vector<Pixel> WavyStroke() {
  // Positions run from x 2 to x 13.7 in steps of 0.3 in, with y swinging 2 in either side of 10.
  std::vector<Pixel> pixels;
  for (int i = 0; i < 40; i++) pixels.push_back(At(2 + i * 0.3f, 10 + 2 * std::sin(i * 0.4f)));
  return pixels;
}

TEST_F(DesignerTest, AStrokeBecomesOnePolylineAlongTheThinnedStroke) {
  Open();
  Press("Add.but");
  const std::vector<Pixel> pixels = WavyStroke();
  Stroke(pixels);
  ASSERT_EQ(quilt().patterns.size(), 1u);
  PatternManager& polyline = *quilt().patterns[0];
  EXPECT_EQ(polyline.effecttype, "Polyline");
  // A drawn polyline gets segdist 0.25 and sharpangle 135, and stays at offset (0, 0).
  EXPECT_DOUBLE_EQ(polyline.effectparams["segdist"].GetDouble(), 0.25);
  EXPECT_DOUBLE_EQ(polyline.effectparams["sharpangle"].GetDouble(), 135);
  EXPECT_EQ(polyline.GetOffset(), Point(0, 0));

  PointList trace;
  // The same positions, turned back into inches and thinned, must equal the stored control points,
  // and thinning must have dropped some of the 40.
  for (const Pixel& p : pixels) trace.push_back(Inches(p));
  const PointList thinned = entities::ThinStroke(trace);
  ASSERT_EQ(polyline.epoints.size(), 1u);
  EXPECT_EQ(polyline.epoints[0].ps, thinned.ps);
  EXPECT_LT(thinned.size(), trace.size());
  polyline.CalcTrans(0);
  ASSERT_FALSE(polyline.pointstran.empty());
  size_t stitches = 0;
  for (const PointList& list : polyline.pointstran)
    for (const Point& s : list.ps) {
      // Every stitch lies within 0.01 in of the thinned line.
      EXPECT_LT(thinned.MinDistanceToLine(s), 0.01f) << s.x << ", " << s.y;
      stitches++;
    }
  EXPECT_GE(stitches, 2u);

  // A second stroke makes a pattern of its own and the first stays.
  Stroke({At(2, 5), At(4, 5), At(6, 6)});
  ASSERT_EQ(quilt().patterns.size(), 2u);
  ASSERT_EQ(quilt().curpats.size(), 1u);
  EXPECT_EQ(quilt().curpats[0], quilt().patterns[1]);
}

TEST_F(DesignerTest, ATapOrAStrokeThatStaysPutLeavesNothing) {
  PatternManagerPtr before = quilttest::SquarePattern({1, 1});
  quilt().Add(before);
  Open();
  HoldView();
  Press("Add.but");
  // Entering Add leaves nothing current, so a stroke that makes nothing cannot change the existing
  // square.
  EXPECT_TRUE(quilt().curpats.empty());
  // A stroke of one position only.
  Stroke({At(8, 8)});
  // The finger moves less than a thousandth of an inch: still one position.
  Send(SDL_MOUSEBUTTONDOWN, 160, 200);
  Move(160, 200);
  Move(160, 200);
  Send(SDL_MOUSEBUTTONUP, 160, 200);
  // Neither gesture adds a pattern; the square stays the only one.
  ASSERT_EQ(quilt().patterns.size(), 1u);
  EXPECT_EQ(quilt().patterns[0], before);
}

TEST_F(DesignerTest, AnArcStrokeMakesAnArcThroughItsEndsAndItsMiddle) {
  Open();
  Press("Add.but");
  Press("Add.Arc.but");
  // Half a circle of radius 3 in about (10, 10), counter-clockwise.
  std::vector<Pixel> pixels;
  // Thirty-seven positions, one every 5 degrees from 0 to 180, starting at (13, 10) and ending at
  // (7, 10).
  for (int deg = 0; deg <= 180; deg += 5)
    pixels.push_back(At(10 + 3 * std::cos(deg * float(M_PI) / 180), 10 + 3 * std::sin(deg * float(M_PI) / 180)));
  Stroke(pixels);

  // Finishing an arc adds it and starts a new empty arc, which becomes current.
  ASSERT_EQ(quilt().patterns.size(), 2u);
  PatternManager& arc = *quilt().patterns[0];
  EXPECT_EQ(arc.effecttype, "Arc3Point");
  ASSERT_EQ(quilt().curpats.size(), 1u);
  EXPECT_EQ(quilt().curpats[0], quilt().patterns[1]) << "a new arc begins";
  EXPECT_TRUE(quilt().patterns[1]->epoints.empty());

  ASSERT_EQ(arc.epoints.size(), 1u);
  ASSERT_EQ(arc.epoints[0].size(), 3u);
  // Re-centred: the control points' box centre is the origin, the offset
  // where it was, so the control points lie where they were drawn.
  std::vector<Point> control;
  // Control points are stored relative to the offset, so adding the offset back gives quilt
  // positions. With the ends at (13, 10) and (7, 10) and the middle near (10, 13), the box would
  // span 7..13 by 10..13 and the offset would be about (10, 11.5).
  for (const Point& c : arc.epoints[0].ps) control.push_back(Point(c.x + arc.offset.x, c.y + arc.offset.y));
  const Point first = Inches(pixels.front()), last = Inches(pixels.back());
  EXPECT_NEAR(control[0].x, first.x, 1e-4);
  EXPECT_NEAR(control[0].y, first.y, 1e-4);
  EXPECT_NEAR(control[2].x, last.x, 1e-4);
  EXPECT_NEAR(control[2].y, last.y, 1e-4);
  const float minx = std::min({control[0].x, control[1].x, control[2].x});
  const float maxx = std::max({control[0].x, control[1].x, control[2].x});
  const float miny = std::min({control[0].y, control[1].y, control[2].y});
  const float maxy = std::max({control[0].y, control[1].y, control[2].y});
  EXPECT_NEAR(arc.offset.x, (minx + maxx) / 2, 1e-4);
  EXPECT_NEAR(arc.offset.y, (miny + maxy) / 2, 1e-4);

  // The circumcircle of the three control points, worked out here.
  const double ax = control[0].x, ay = control[0].y, bx = control[1].x, by = control[1].y;
  const double cx = control[2].x, cy = control[2].y;
  // d is the determinant term of the usual circumcentre formula; the centre (ux, uy) and the
  // radius r follow from it.
  const double d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
  const double ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d;
  const double uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d;
  const double r = std::hypot(ax - ux, ay - uy);
  // The radius must come out within 0.05 of the 3 in drawn.
  EXPECT_NEAR(r, 3, 0.05);
  arc.CalcTrans(0);
  size_t stitches = 0;
  for (const PointList& list : arc.pointstran)
    for (const Point& s : list.ps) {
      // Every stitch of the arc lies on that circle within 0.005 in, and there must be more than
      // 10 stitches.
      EXPECT_NEAR(std::hypot(s.x - ux, s.y - uy), r, 0.005) << s.x << ", " << s.y;
      stitches++;
    }
  EXPECT_GT(stitches, 10u);
}

TEST_F(DesignerTest, AShortArcStrokeChangesNothing) {
  Open();
  Press("Add.but");
  Press("Add.Arc.but");
  // A stroke 0.2 in long makes no arc. The one pattern left is the empty arc added on entering the
  // mode, still without control points.
  Stroke({At(5, 5), At(5.1f, 5), At(5.2f, 5)});
  ASSERT_EQ(quilt().patterns.size(), 1u);
  EXPECT_TRUE(quilt().patterns[0]->epoints.empty());
}

// The arc mode's exit step runs again at the next showing: it takes out its
// own unfinished arc, never the pattern picked in the library meanwhile.
TEST_F(DesignerTest, ComingBackInArcModeKeepsThePatternPickedElsewhere) {
  PlaceholderScreen* selector = testsupport::StandInScreen("Selector");
  Open();
  PatternManagerPtr drawn;
  Press("Add.but");
  // A polyline is drawn first, so the quilt holds a pattern the arc mode must not remove.
  Stroke({At(2, 5), At(4, 5), At(6, 6), At(8, 8)});
  ASSERT_EQ(quilt().patterns.size(), 1u);
  drawn = quilt().patterns[0];
  Press("Add.Arc.but");
  // The Pattern button opens the Selector with "Pattern" and "Designer" as arguments and empties
  // the current selection.
  Press("Add.Pattern.but");
  EXPECT_EQ(Shown(), "Selector");
  EXPECT_EQ(selector->GetArgs(), (std::vector<std::string>{"Pattern", "Designer"}));
  EXPECT_TRUE(quilt().curpats.empty()) << "the browser's Back could take out what is current";

  PatternManagerPtr picked = quilttest::SquarePattern({12, 12});
  quilt().Add(picked);
  // Showing the designer again opens its main page. The empty arc is gone, while the drawn
  // polyline and the pattern added meanwhile are both kept, in order.
  Glob::ifmgr->ShowScreen("Designer");
  EXPECT_EQ(designer->activescreen, "main");
  ASSERT_EQ(quilt().patterns.size(), 2u);
  EXPECT_EQ(quilt().patterns[0], drawn);
  EXPECT_EQ(quilt().patterns[1], picked);
}

TEST_F(DesignerTest, AnEmptyQuiltIsFramedFromTheOriginTo20Inches) {
  // The designer is shown from QEditMainPattern with an empty quilt. The view must then frame 20
  // by 20 in from the origin, with the grid, zoom and snap buttons offered and the grid on.
  Glob::ifmgr->ShowScreen("QEditMainPattern");
  Glob::ifmgr->ShowScreen("Designer");
  EXPECT_FLOAT_EQ(view->dpi, 682 / 24.0f);
  EXPECT_FLOAT_EQ(view->curx, 0);
  EXPECT_FLOAT_EQ(view->cury, 0);
  EXPECT_FLOAT_EQ(view->curwidth, 20);
  EXPECT_FLOAT_EQ(view->curheight, 20);
  EXPECT_TRUE(designer->showzoombut && designer->showgridbut && designer->showsnapbut);
  EXPECT_EQ(designer->curgridstate, GridOn);
}

TEST_F(DesignerTest, TheDrawnPolylineShowsOnTheView) {
  Open();
  Press("Add.but");
  // The grid is turned off so that grid lines do not count as marked pixels.
  designer->curgridstate = GridOff;
  Stroke({At(3, 10), At(8, 10), At(13, 10), At(18, 10)});
  ASSERT_EQ(quilt().patterns.size(), 1u);
  view->Update();
  // The stroke runs along pixel row 482, from x 60 to 360.
  const Color background = viewtest::Probe::PixelAt(200, 300);
  int marked = 0;
  // Fourteen columns from x 80 to x 340, one every 20 px, are each checked 2 px above and below
  // the stroke's row; every one must differ from the background.
  for (int x = 80; x <= 340; x += 20) {
    bool near = false;
    for (int dy = -2; dy <= 2; dy++)
      near = near || !viewtest::SameRgb(viewtest::Probe::PixelAt(x, 482 + dy), background);
    marked += near;
  }
  EXPECT_EQ(marked, 14);
  // A row 62 px above the stroke must still show background.
  EXPECT_TRUE(viewtest::SameRgb(viewtest::Probe::PixelAt(200, 420), background));
}

// The toolbar's zoom tool takes the touches on the View itself; should a drag
// reach the designer meanwhile, it changes nothing.
TEST_F(DesignerTest, WithTheZoomToolOnDragsReachNoMode) {
  Open();
  Press("Add.but");
  const Pixel from = At(3, 10), to = At(13, 10);
  // The press is sent before the zoom tool is turned on, so the stroke has already begun in Add
  // mode.
  Send(SDL_MOUSEBUTTONDOWN, from.first, from.second);
  designer->curzoomstate = Screen::ZoomOn;
  // A motion event with button 1 held, handed to the designer directly.
  SDL_MouseMotionEvent drag{};
  drag.type = SDL_MOUSEMOTION;
  drag.state = SDL_BUTTON(1);
  drag.x = Uint16(to.first);
  drag.y = Uint16(to.second);
  // The designer must report the event as handled yet add no points: the pattern stays empty and
  // the trace keeps only the press position.
  EXPECT_TRUE(designer->OnMouseMotion(&drag));
  ASSERT_EQ(quilt().patterns.size(), 1u);
  EXPECT_TRUE(quilt().patterns[0]->epoints.empty());
  EXPECT_EQ(designer->mousetrace.size(), 1u);
}

}  // namespace

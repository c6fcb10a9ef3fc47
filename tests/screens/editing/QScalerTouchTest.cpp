/*
 * Drives the scaler editing screen through simulated touches, button handlers and keypad entries,
 * then checks the edited item's factors, rotation and offset, the undo stack position, saved quilt
 * text and drawn pixels. QScalerTouch pins the view at 20 pixels per inch with its origin at the
 * bottom left, so Px and Py turn quilt inches into the pixels that Drag sends through the app as a
 * button-down, motions and a button-up. The key, drawing and start/end fixtures reuse it. Each
 * test opens the screen with Enter or Open before using scaler, and FixView follows every Open so
 * the pixel mapping holds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "QScalerFixture.h"
#include "screens/ToolScreen.h"
#include "support/ViewPixels.h"
#include "view/DrawingFixture.h"
#include "gui/widgets/SettingsWidget.h"

namespace {

using qscalertest::Args;

// Radians per degree, so 90 * kDegree is about 1.5708.
const float kDegree = float(M_PI / 180);

// The modify screen with the View held at 20 pixels per inch, quilt origin at
// its bottom left: quilt (x, y) is pixel (20x, 682 - 20y). Touches go through
// the App as SDL events.
class QScalerTouch : public qscalertest::QScalerFixture {
 protected:
  // A failed ASSERT_TRUE returns only from this helper, not from the test, so FixView is skipped
  // when Open fails.
  void Enter(const Args& args = {"Pattern"}) {
    ASSERT_TRUE(Open(args));
    FixView();
  }
  // CalcEndAndViewpoints is called after dpi and start change so the view's derived extents match
  // them.
  void FixView() {
    view->dpi = 20;
    view->startx = view->starty = 0;
    view->CalcEndAndViewpoints();
  }
  void Button(Uint8 type, int x, int y) { toolbartest::SendButton(*app, type, x, y); }
  void Move(int x, int y) { toolbartest::SendDrag(*app, x, y); }
  // A touch at `from` dragged through `path` and lifted at its end.
  void Drag(std::pair<int, int> from, const std::vector<std::pair<int, int>>& path) {
    Button(SDL_MOUSEBUTTONDOWN, from.first, from.second);
    for (const auto& p : path) Move(p.first, p.second);
    // With an empty path the lift happens where the touch began, which makes a tap.
    const auto& last = path.empty() ? from : path.back();
    Button(SDL_MOUSEBUTTONUP, last.first, last.second);
  }
  // For example, Px(2) is 40 and Py(2) is 682 - 40 = 642, the placement point of a pattern added
  // at (2, 2).
  static int Px(float x) { return int(std::lround(x * 20)); }
  static int Py(float y) { return 682 - int(std::lround(y * 20)); }
  // Writes the quilt under root and reads the file back, so two quilt states can be compared as
  // strings.
  std::string Saved(const std::string& name) {
    EXPECT_EQ(quilt().WriteFile(root->Path(name)), 0);
    return root->Root().Read(name);
  }
};

// The member pointer picks the factor each mode changes. The touch starts at distance sqrt(60² +
// 80²) = 100 from (40, 642), and (400, 162) lies at sqrt(360² + 480²) = 600, so 500 pixels farther
// adds 1 and gives 2. In the last drag, (64, 610) is 40 away, a change of -60 / 500 = -0.12 that
// would take 0.1 to -0.02.
TEST_F(QScalerTouch, SizeDragsAddOnePer500PixelsFromThePlacementPoint) {
  const struct {
    QScaler::ScalerMode mode;
    float PointManager::*factor;
  } modes[] = {{QScaler::Width, &PointManager::scalex},
               {QScaler::Height, &PointManager::scaley},
               {QScaler::Scale, &PointManager::scale}};
  PatternManagerPtr p = AddPattern({2, 2});
  Enter();
  // The placement point is pixel (40, 642); the touch starts 100 pixels away.
  for (const auto& m : modes) {
    // Every factor is reset before each mode, so a factor left from the previous mode cannot leak
    // into the next check.
    p->scalex = p->scaley = p->scale = 1;
    p->tainted = true;
    scaler->scalermode = m.mode;
    Drag({100, 562}, {{400, 162}});
    EXPECT_EQ(p.get()->*m.factor, 2.0f) << m.mode;
    // The factor follows the finger's current distance, not the farthest point reached, so
    // returning to the start leaves 2.
    Drag({100, 562}, {{400, 162}, {100, 562}});
    EXPECT_EQ(p.get()->*m.factor, 2.0f) << "back where it started";
    p.get()->*m.factor = 0.1f;
    Drag({100, 562}, {{64, 610}});
    EXPECT_EQ(p.get()->*m.factor, 0.1f) << "a factor of zero or below is ignored";
  }
}

// Dragging from due right to due above stores +90° on an unflipped item but 270° when exactly one
// axis is flipped. The read-out for the four flip combinations is 270, 180, 90 and 0.
TEST_F(QScalerTouch, RotationDragTurnsWholeDegreesTheOtherWayForAMirroredItem) {
  // The read-out turns the other way, whatever the flips.
  const struct {
    bool fx, fy;
    float degrees;
    const char* readout;
  } cases[] = {{false, false, 90, "Rotation: 270.0\xb0"},
               {true, false, 270, "Rotation: 180.0\xb0"},
               {false, true, 270, "Rotation: 90.0\xb0"},
               {true, true, 90, "Rotation: 0.0\xb0"}};
  PatternManagerPtr p = AddPattern({10, 10});
  Enter();
  for (const auto& c : cases) {
    p->rotation = 0;
    p->flipx = c.fx;
    p->flipy = c.fy;
    p->tainted = true;
    scaler->RotationClick(nullptr);
    // From due right of the placement point (200, 482) to due above it.
    Drag({300, 482}, {{260, 430}, {200, 382}});
    EXPECT_NEAR(p->rotation, c.degrees * kDegree, 1e-5f) << c.fx << c.fy;
    // Exact equality requires the stored angle to be a whole number of degrees converted in double
    // precision and then narrowed to float.
    EXPECT_EQ(p->rotation, float(std::round(p->rotation / kDegree) * M_PI / 180));
    EXPECT_EQ(Text("rotation.but"), c.readout);
  }
}

// A tap with no motion still counts, so the two drags make 2 steps. In Stretch mode the first
// touch only picks the anchor.
TEST_F(QScalerTouch, EveryTouchDownIsOneUndoStep) {
  AddPattern({10, 10});
  Enter();
  scaler->WidthClick(nullptr);
  Drag({300, 482}, {});
  Drag({300, 482}, {{310, 482}});
  EXPECT_EQ(quilt().mpmstackpos, 2u);
  scaler->StretchClick(nullptr);
  Drag({700, 100}, {});
  EXPECT_EQ(quilt().mpmstackpos, 2u) << "choosing the anchor is no step";
}

// Grid14 with snapping on puts the held point on quarter-inch multiples unless another item's snap
// point is near enough.
TEST_F(QScalerTouch, MoveSnapsTheHeldPointToAnotherItemElseToTheGrid) {
  PatternManagerPtr edited = AddPattern({10, 10});
  PatternManagerPtr other = AddPattern({20.3f, 10.1f});
  quilt().curpats = {edited};
  Enter();
  scaler->curgridstate = GridOn;
  scaler->cursnapgridmode = SnapGridOn;
  scaler->curgridmode = Grid14;
  const entities::Point corner = edited->GetSnapPoints().ps[0];
  const PointList targets = other->GetSnapPoints();
  const entities::Point foreign = targets.ps[0];

  // Dropped half a pixel from the other pattern's point: it lands on it.
  const int dx = Px(foreign.x) - Px(corner.x) + 1, dy = Py(foreign.y) - Py(corner.y);
  Drag({Px(corner.x), Py(corner.y)}, {{Px(corner.x) + dx, Py(corner.y) + dy}});
  entities::Point held = edited->GetSnapPoints().ps[0];
  EXPECT_NEAR(held.x, foreign.x, 1e-4f);
  EXPECT_NEAR(held.y, foreign.y, 1e-4f);

  // Far from every other point: the held point lies on the quarter-inch grid.
  const entities::Point start = edited->GetSnapPoints().ps[0];
  // -123 and +77 pixels move the point 6.15 in left and 3.85 in down, about 7.3 in in all, so the
  // distance check rules out a drop back at the start.
  Drag({Px(start.x), Py(start.y)}, {{Px(start.x) - 123, Py(start.y) + 77}});
  held = edited->GetSnapPoints().ps[0];
  EXPECT_NEAR(held.x * 4, std::round(held.x * 4), 1e-3f);
  EXPECT_NEAR(held.y * 4, std::round(held.y * 4), 1e-3f);
  EXPECT_GT(held.DistanceTo(start), 5.0f);
}

// The touch at pixel (240, 462) is quilt (12, 11). The 37 and -31 pixel motion must shift the
// offset by exactly 1.85 in right and 1.55 in up, with no grid rounding despite snapping being on,
// and cursnap stays -1.
TEST_F(QScalerTouch, MoveWithoutAHeldPointFollowsTheFingerFreely) {
  // Its snap points lie more than 40 pixels from the touch.
  PatternManagerPtr p = AddPattern({10, 10}, 8);
  Enter();
  scaler->curgridstate = GridOn;
  scaler->cursnapgridmode = SnapGridOn;
  // Touched 2 in right of and 1 in above its centre.
  Drag({240, 462}, {{277, 431}});
  EXPECT_EQ(Glob::view->cursnap, -1);
  EXPECT_NEAR(p->offset.x, 10 + 37 / 20.0f, 1e-5f);
  EXPECT_NEAR(p->offset.y, 10 + 31 / 20.0f, 1e-5f);
}

// Each touch draws afresh only what it changed over the picture the View
// keeps: the placed pattern, and the clipping and no-sew previews of a
// placed block, must look as a full drawing does after a tap and during a
// drag.
TEST_F(QScalerTouch, EachStepLeavesTheViewAsAFullDrawingWould) {
  // The first entry takes the pattern branch of the if below; the other two open the block screen
  // with that block type.
  for (const char* blocktype : {"", "clipping", "nosewzone"}) {
    SCOPED_TRACE(blocktype);
    // Leaving an earlier visit puts its own entry selection back.
    Glob::ifmgr->ShowScreen("QEditMain");
    quilt().Init();
    PatternManagerPtr entry = AddPattern({8, 8}, 4);
    AddPattern({16, 8}, 4);
    AddPattern({24, 20}, 4);
    BlockManagerPtr block = AddBlock({10, 9}, 6);
    AddBlock({30, 10}, 3);
    quilt().curpats = {entry};
    quilt().curblocks = {block};
    PointManager* placed = entry.get();
    if (*blocktype) {
      ASSERT_TRUE(Open({"Block", "Move"}, {}, {{"blocktype", blocktype}}));
      placed = block.get();
      // Open gives the view its own scale and position, so the 20 pixels per inch mapping is
      // applied again before Px and Py are used.
      FixView();
    } else {
      Enter();
      scaler->MoveClick(nullptr);
    }
    // x and y are the pixel position of the placed item's offset, where every step below starts.
    const int x = Px(placed->offset.x), y = Py(placed->offset.y);
    const struct {
      const char* what;
      std::function<void()> step;
    } steps[] = {
        {"a tap", [&] { Drag({x, y}, {}); }},
        {"a drag step", [&] { Button(SDL_MOUSEBUTTONDOWN, x, y), Move(x + 37, y - 21); }},
        {"the next step", [&] { Move(x + 90, y + 15); }},
        {"lifted", [&] { Button(SDL_MOUSEBUTTONUP, x + 90, y + 15); }},
    };
    // One full update first, so the picture the view keeps starts as a complete drawing before any
    // incremental redraw.
    view->Update();
    for (const auto& s : steps) {
      s.step();
      EXPECT_TRUE(testsupport::RedrawnAsAFullDrawing(*view)) << s.what;
    }
    // The item was touched at its offset pixel and lifted 90 pixels right, so offset.x * 20 must
    // end within one pixel of x + 90, which is 4.5 in farther.
    EXPECT_NEAR(placed->offset.x * 20, x + 90, 1) << "it moved with the finger";
  }
}

// The first stretch touch sets the anchor and switches to Stretch2. Touching a second snap point
// switches to Stretch3 and records dragp. Motion then rescales about the anchor, and returning to
// dragp must bring scale and rotation back within 0.03. The lift returns to Stretch2 for another
// stretch.
TEST_F(QScalerTouch, StretchBackToItsStartRestoresScaleAndRotation) {
  PatternManagerPtr p = AddPattern({10, 10}, 4);
  p->rotation = 0.3f;
  p->scale = 1.2f;
  p->tainted = true;
  Enter();
  const PointList snaps = p->GetSnapPoints();
  ASSERT_GE(snaps.ps.size(), 3u);
  scaler->StretchClick(nullptr);
  const entities::Point a = snaps.ps[0];
  Drag({Px(a.x), Py(a.y)}, {});
  ASSERT_EQ(scaler->scalermode, QScaler::Stretch2);
  EXPECT_EQ(Text("instruction.label"), "Now touch another snappoint of the pattern.");
  // Picks the snap point farthest from the anchor as the one to drag.
  size_t far = 1;
  for (size_t i = 1; i < snaps.ps.size(); ++i)
    if (snaps.ps[i].DistanceTo(a) > snaps.ps[far].DistanceTo(a)) far = i;
  const entities::Point b = snaps.ps[far];
  Button(SDL_MOUSEBUTTONDOWN, Px(b.x), Py(b.y));
  ASSERT_EQ(scaler->scalermode, QScaler::Stretch3);
  const entities::Point dragp = scaler->dragp;
  Move(Px(b.x) + 40, Py(b.y) - 25);
  EXPECT_NE(p->scale, 1.2f);
  // While stretching, the anchor snap point must stay where it was touched.
  const entities::Point anchorheld = p->GetSnapPoints().ps[0];
  EXPECT_NEAR(anchorheld.x, a.x, 1e-3f);
  EXPECT_NEAR(anchorheld.y, a.y, 1e-3f);
  // Converts dragp from inches to pixels the same way Px and Py do.
  Move(int(std::lround(dragp.x * 20)), 682 - int(std::lround(dragp.y * 20)));
  Button(SDL_MOUSEBUTTONUP, Px(b.x), Py(b.y));
  EXPECT_NEAR(p->scale, 1.2f, 0.03f);
  EXPECT_NEAR(p->rotation, 0.3f, 0.03f);
  EXPECT_EQ(scaler->scalermode, QScaler::Stretch2);
}

// --- keys ---

class QScalerKeys : public QScalerTouch {};

// Scale factors of 1.234 put width and height off the grid. The expected values are read after
// CalcTrans(0) recomputes width and height from the new factors.
TEST_F(QScalerKeys, PlusAndMinusKeepWidthAndHeightOnTheGrid) {
  const struct {
    QScaler::ScalerMode mode;
    int direction;
    float expected;
  } cases[] = {{QScaler::Width, +1, 1.25f},
               {QScaler::Width, -1, 1.15f},
               {QScaler::Height, +1, 1.30f},
               {QScaler::Height, -1, 1.20f}};
  PatternManagerPtr p = AddPattern({10, 10}, 1);
  Enter();
  for (const auto& c : cases) {
    p->scalex = p->scaley = 1.234f;
    p->tainted = true;
    scaler->scalermode = c.mode;
    if (c.direction > 0)
      scaler->OnPlusClick();
    else
      scaler->OnMinusClick();
    p->CalcTrans(0);
    EXPECT_NEAR(c.mode == QScaler::Width ? p->width : p->height, c.expected, 1e-4f) << c.mode << c.direction;
  }
}

// The read-out and the stored angle turn opposite ways: minus shows 359° and stores +1°, and
// OnRotateClick(45) shows 45° and stores 315°. Once flipx is set, another 45 adds instead, giving
// 360°, which is checked as 0.
TEST_F(QScalerKeys, RotationKeysStepWholeDegreesOfTheReadout) {
  PatternManagerPtr p = AddPattern({10, 10});
  Enter();
  scaler->RotationClick(nullptr);
  scaler->OnMinusClick();
  EXPECT_EQ(Text("rotation.but"), "Rotation: 359.0\xb0");
  EXPECT_NEAR(p->rotation, kDegree, 1e-6f);
  scaler->OnPlusClick();
  EXPECT_EQ(Text("rotation.but"), "Rotation: 0.0\xb0");
  EXPECT_EQ(p->rotation, 0);
  scaler->OnRotateClick(45);
  EXPECT_EQ(Text("rotation.but"), "Rotation: 45.0\xb0");
  EXPECT_NEAR(p->rotation, 315 * kDegree, 1e-5f);
  p->flipx = true;
  scaler->OnRotateClick(45);
  EXPECT_NEAR(p->rotation, 0, 1e-5f) << "a mirrored item turns the other way";
}

// Each keypad value stores the negated angle, except -400, which comes out as 40° both stored and
// shown.
TEST_F(QScalerKeys, KeypadRotationAndScale) {
  PatternManagerPtr p = AddPattern({10, 10});
  Enter();
  scaler->RotationClick(nullptr);
  const struct {
    float typed, rotation;
    const char* readout;
  } cases[] = {{90, -90, "Rotation: 90.0\xb0"}, {-400, 40, "Rotation: 40.0\xb0"}, {450, -450, "Rotation: 450.0\xb0"}};
  for (const auto& c : cases) {
    scaler->OnViewKeypadEnter(c.typed);
    EXPECT_NEAR(p->rotation, c.rotation * kDegree, 1e-5f) << c.typed;
    EXPECT_EQ(Text("rotation.but"), c.readout);
  }
  // An extreme entry must still leave a finite angle.
  scaler->OnViewKeypadEnter(-1e30f);
  EXPECT_TRUE(std::isfinite(p->rotation)) << "reduced without an integer overflow";

  scaler->ScaleClick(nullptr);
  const unsigned before = quilt().mpmstackpos;
  // The keypad scale is read as a percentage, so 150 gives a factor of 1.5. The entry of 0.5 is
  // rejected but still adds one undo step, so the stack grows by 2.
  scaler->OnViewKeypadEnter(150);
  EXPECT_EQ(p->scale, 1.5f);
  scaler->OnViewKeypadEnter(0.5f);
  EXPECT_EQ(p->scale, 1.5f);
  EXPECT_EQ(quilt().mpmstackpos, before + 2) << "the ignored entry still takes its snapshot";
}

TEST_F(QScalerKeys, KeypadWidthOnAFlatItemIsIgnored) {
  // A segment from (0, 0) to (0, 3) has zero width, so a typed width cannot be reached by scaling
  // and scalex stays 1. Its height of 3 can be set to 2.
  PatternManagerPtr line = quilttest::Outline<PatternManager>({{0, 0}, {0, 3}}, {5, 5});
  quilt().Add(line);
  Enter();
  scaler->WidthClick(nullptr);
  scaler->OnViewKeypadEnter(2);
  EXPECT_EQ(line->scalex, 1.0f);
  scaler->HeightClick(nullptr);
  scaler->OnViewKeypadEnter(2);
  line->CalcTrans(0);
  EXPECT_NEAR(line->height, 2.0f, 1e-5f);
}

// Ten plus presses in a row make one step and add 0.01 each, giving 1.1. A keypad entry is one
// step, and the plus press after it starts a new run, giving 3.
TEST_F(QScalerKeys, ARunOfKeyPressesIsOneUndoStep) {
  AddPattern({10, 10});
  Enter();
  scaler->ScaleClick(nullptr);
  for (int i = 0; i < 10; ++i) scaler->OnPlusClick();
  EXPECT_EQ(quilt().mpmstackpos, 1u);
  EXPECT_NEAR(QScaler::EditedItem()->scale, 1.1f, 1e-5f);
  scaler->OnViewKeypadEnter(120);
  scaler->OnPlusClick();
  EXPECT_EQ(quilt().mpmstackpos, 3u);
}

// One view pixel at 20 per inch is 0.05 in. The transformed points move with the offset at once,
// and in Width mode the left arrow leaves the offset alone.
TEST_F(QScalerKeys, ArrowsNudgeOneViewPixelInMoveOnly) {
  PatternManagerPtr p = AddPattern({10, 10});
  Enter();
  p->CalcTrans(0);
  const float x0 = p->pointstran[0].ps[0].x;
  scaler->OnRightClick();
  scaler->OnUpClick();
  EXPECT_NEAR(p->offset.x, 10.05f, 1e-5f);
  EXPECT_NEAR(p->offset.y, 10.05f, 1e-5f);
  EXPECT_NEAR(p->pointstran[0].ps[0].x, x0 + 0.05f, 1e-5f) << "drawn lists follow at once";
  scaler->WidthClick(nullptr);
  scaler->OnLeftClick();
  EXPECT_NEAR(p->offset.x, 10.05f, 1e-5f);
}

// ConfigClick opens the settings page and the switch widget is selected. Plus flips it to Disabled
// and stores the setting without an undo step. The typed 150 is stored as the setting while the
// limit widget shows 100, and it adds one step.
TEST_F(QScalerKeys, ClipSettingsPageStepsTheSwitchAndTakesTheTypedLimit) {
  AddBlock({0, 0});
  ASSERT_TRUE(Open({"Block"}, {}, {{"blocktype", "clipping"}}));
  scaler->ConfigClick(nullptr);
  scaler->SettingsWidgetClick(scaler->config1sw);
  const unsigned before = quilt().mpmstackpos;
  scaler->OnPlusClick();
  EXPECT_EQ(scaler->config1sw->GetValString(), "Disabled");
  EXPECT_EQ(Glob::app->ReadInt("clipoffpromptdisabled"), 1);
  EXPECT_EQ(quilt().mpmstackpos, before);
  scaler->OnViewKeypadEnter(150);
  EXPECT_EQ(Glob::app->ReadFloat("clipping.patternlosspercent"), 150.0f);
  EXPECT_EQ(scaler->config2sw->GetValFloat(), 100.0f);
  EXPECT_EQ(quilt().mpmstackpos, before + 1);
}

// Steps counted: the move drag, the run of two right arrows, the rotation drag, the plus press,
// the width drag and the keypad entry make 6. Undoing all six must reproduce the entry file
// exactly.
TEST_F(QScalerKeys, DragsAndKeyRunsUndoneGiveTheQuiltFileOfTheEntry) {
  PatternManagerPtr p = AddPattern({10, 10}, 3);
  AddPattern({20, 5});
  AddBlock({15, 15}, 4);
  quilt().curpats = {p};
  Enter();
  const std::string entry = Saved("entry.vlq");
  Drag({200, 482}, {{260, 400}});
  scaler->OnRightClick();
  scaler->OnRightClick();
  scaler->RotationClick(nullptr);
  Drag({300, 482}, {{250, 400}});
  scaler->OnPlusClick();
  scaler->WidthClick(nullptr);
  Drag({300, 482}, {{420, 482}});
  scaler->OnViewKeypadEnter(4.5f);
  const unsigned steps = quilt().mpmstackpos;
  EXPECT_EQ(steps, 6u);
  EXPECT_NE(Saved("changed.vlq"), entry);
  for (unsigned i = 0; i < steps; ++i) scaler->UndoClick(nullptr);
  EXPECT_EQ(Saved("undone.vlq"), entry);
}

// --- drawing ---

class QScalerDrawing : public QScalerTouch {
 protected:
  // Reads one pixel of the drawn view; Is compares exact RGB values.
  static Color At(int x, int y) { return viewtest::Probe::PixelAt(x, y); }
  static bool Is(Color c, int r, int g, int b) { return c.GetR() == r && c.GetG() == g && c.GetB() == b; }
  Color AtInches(float x, float y) { return At(Px(x), Py(y)); }
  void Redraw() { Glob::view->Update(); }
};

// Both windings of the same 8..16 by 8..14 outline must give the same preview. The horizontal line
// at y = 11 from x = 4 to 20 crosses the block, so its inside and outside parts can be probed.
TEST_F(QScalerDrawing, ClipPreviewIsGreenInsideTheBlockAndWhiteOutside) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "clockwise outline" : "anticlockwise outline");
    // Leaving an earlier visit puts its own entry selection back.
    Glob::ifmgr->ShowScreen("QEditMain");
    quilt().Init();
    std::vector<entities::Point> outline = {{8, 8}, {16, 8}, {16, 14}, {8, 14}, {8, 8}};
    // Reversing the point order turns the anticlockwise outline clockwise while keeping it closed.
    if (reversed) std::reverse(outline.begin(), outline.end());
    BlockManagerPtr block = quilttest::Outline<BlockManager>(outline);
    PatternManagerPtr across = quilttest::Outline<PatternManager>({{4, 11}, {20, 11}});
    quilt().Add(block);
    quilt().Add(across);
    quilt().curblocks = {block};
    ASSERT_TRUE(Open({"Block", "Move", "ClipBlock"}, {}, {{"blocktype", "clipping"}}));
    FixView();
    Redraw();
    EXPECT_TRUE(Is(AtInches(10, 9), 192, 255, 192)) << "inside the block";
    EXPECT_TRUE(Is(AtInches(10.5f, 11), 255, 0, 0)) << "the entry pattern inside";
    EXPECT_TRUE(Is(AtInches(5, 11), 255, 255, 255)) << "the entry pattern outside is masked";
    EXPECT_TRUE(Is(AtInches(30, 30), 255, 255, 255));
    EXPECT_TRUE(Is(AtInches(3, 20), 255, 255, 255));
  }
}

// Pixels on the pattern inside the zone and on bare zone area both show the pink tint; outside the
// zone the pattern keeps its red.
TEST_F(QScalerDrawing, NoSewPreviewFillsTheZonePink) {
  BlockManagerPtr zone = AddBlock({12, 11}, 4);
  PatternManagerPtr across = quilttest::Outline<PatternManager>({{4, 11}, {20, 11}});
  quilt().Add(across);
  quilt().curblocks = {zone};
  ASSERT_TRUE(Open({"Block", "Move", "NoSewZoneBlock"}, {}, {{"blocktype", "nosewzone"}}));
  FixView();
  Redraw();
  EXPECT_TRUE(Is(AtInches(10.5f, 11), 255, 192, 192)) << "the pattern inside the zone is covered";
  EXPECT_TRUE(Is(AtInches(11.5f, 12.5f), 255, 192, 192));
  EXPECT_TRUE(Is(AtInches(6, 11), 255, 0, 0)) << "the entry pattern outside stays red";
}

TEST_F(QScalerDrawing, PreviewsWithoutABlockOutlineDrawTheOrdinaryPicture) {
  PatternManagerPtr p = AddPattern({10, 10});
  BlockManagerPtr empty(new BlockManager);
  quilt().Add(empty);
  quilt().curpats = {p};
  for (const char* blocktype : {"clipping", "nosewzone"}) {
    ASSERT_TRUE(Open({"Block"}, {}, {{"blocktype", blocktype}}));
    FixView();
    // Filling with an unused colour first means a pixel left undrawn can be told apart from either
    // tint.
    viewtest::Probe::Fill(Color(1, 2, 3));
    Redraw();
    EXPECT_FALSE(Is(AtInches(9, 9), 255, 192, 192));
    EXPECT_FALSE(Is(AtInches(9, 9), 192, 255, 192));
  }
}

// The needle at quilt (20, 20) is pixel (400, 682 - 400) = (400, 282). Points 20 pixels from it
// are green and the centre is not.
TEST_F(QScalerDrawing, NeedleCirclesAroundTheNeedle) {
  AddPattern({10, 10});
  Enter();
  scaler->needledrag = true;
  scaler->curposx = 20;
  scaler->curposy = 20;
  Redraw();
  // Radius 20 around pixel (400, 282), drawn three times shifted by a pixel.
  for (const auto& p : {std::make_pair(420, 282), std::make_pair(400, 302), std::make_pair(380, 282)})
    EXPECT_TRUE(Is(At(p.first, p.second), 0, 180, 0)) << p.first << "," << p.second;
  EXPECT_FALSE(Is(At(400, 282), 0, 180, 0));
}

// --- start and end point, reshaping tools ---

using Point = entities::Point;

// Builds patterns directly from point lists and touches through the view's own screen conversion.
// Stitched reads the restarted pattern, scaler->newpat, which exists only after a touch in
// StartEnd mode.
class QScalerStartEnd : public QScalerTouch {
 protected:
  // Lists in quilt inches (offset 0), each leaving by its transition.
  PatternManagerPtr Lists(const std::vector<std::vector<Point>>& lists,
                          const std::vector<TransitionType::TransitionType>& leave) {
    PatternManagerPtr p(new PatternManager);
    for (size_t k = 0; k < lists.size(); ++k) {
      p->AddNewPointList();
      // Each list gets its transition type after its points are added, so the type is set on the
      // list just filled.
      for (const Point& q : lists[k]) p->AddPoint(q);
      p->points.back().SetTransType(leave[k]);
    }
    p->tainted = true;
    quilt().Add(p);
    return p;
  }
  void TouchAt(Point at) {
    // Uses the view's conversion rather than Px and Py because one test changes dpi and start
    // after FixView.
    const int x = view->ScreenX(at.x), y = view->ScreenY(at.y);
    Drag({x, y}, {{x, y}});
  }
  // The stitch order of the restarted pattern: its lists one after another,
  // a join point counted once (the model joins lists that touch).
  std::vector<Point> Stitched() {
    scaler->newpat->CalcTrans(0);
    std::vector<Point> out;
    for (const PointList& list : scaler->newpat->pointstran)
      for (const Point& q : list.ps)
        if (out.empty() || !(out.back() == q)) out.push_back(q);
    return out;
  }
};

// With an open pattern, the start/end press reverses it and leaves no mode, so the old last point
// (10, 9) comes first.
TEST_F(QScalerStartEnd, AnOpenPatternIsOnlyReversed) {
  PatternManagerPtr p = Lists({{{5, 5}, {10, 5}, {10, 9}}}, {TransitionType::Continuous});
  Enter();
  scaler->StartEndClick(nullptr);
  EXPECT_EQ(scaler->scalermode, QScaler::None);
  p->CalcTrans(0);
  EXPECT_EQ(p->pointstran[0].ps.front(), Point(10, 9));
}

TEST_F(QScalerStartEnd, AClosedLoopRestartsWhereTouched) {
  PatternManagerPtr p = Lists({{{5, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 5}}}, {TransitionType::TieOff});
  Enter();
  // The press first reverses the closed loop, then waits in StartEnd for a touch.
  scaler->StartEndClick(nullptr);
  ASSERT_EQ(scaler->scalermode, QScaler::StartEnd);
  EXPECT_EQ(Text("instruction.label"), "Touch the screen to move Start/End point.");
  // The loop now runs 5,5 -> 5,15 -> 15,15 -> 15,5 -> 5,5; touch its top edge.
  TouchAt(Point(10, 15));
  ASSERT_TRUE(scaler->newpat);
  EXPECT_EQ(Stitched(), std::vector<Point>({{10, 15}, {15, 15}, {15, 5}, {5, 5}, {5, 15}, {10, 15}}));
  EXPECT_NE(scaler->newpat.get(), quilt().curpats[0].get()) << "the pattern itself waits for the mode to end";
  // Leaving the mode puts newpat in place of the single pattern and makes it the selection.
  scaler->MoveClick(nullptr);
  ASSERT_EQ(quilt().patterns.size(), 1u);
  EXPECT_EQ(quilt().patterns[0], scaler->newpat);
  EXPECT_EQ(quilt().curpats[0], scaler->newpat);
}

// The three lists are joined end to start, so the whole path is one loop.
TEST_F(QScalerStartEnd, ThreeListsTouchedOnTheMiddleOne) {
  Lists({{{5, 5}, {10, 5}}, {{10, 5}, {10, 10}, {10, 15}}, {{10, 15}, {5, 15}, {5, 5}}},
        {TransitionType::JumpStitch, TransitionType::TieOff, TransitionType::Continuous});
  Enter();
  scaler->StartEndClick(nullptr);
  ASSERT_EQ(scaler->scalermode, QScaler::StartEnd);
  // Reversed: L0 = 5,5 5,15 10,15 (TieOff), L1 = 10,15 10,10 10,5 (JumpStitch), L2 = 10,5 5,5.
  TouchAt(Point(10, 12));
  // Head (rest of L1), L2, L0, tail (start of L1).
  EXPECT_EQ(Stitched(),
            std::vector<Point>({{10, 12}, {10, 10}, {10, 5}, {5, 5}, {5, 15}, {10, 15}, {10, 12}}));
}

// At 1000 dpi, 0.008 in is 8 pixels, and a touch that close to the corner restarts on the stitch
// point (15, 15).
TEST_F(QScalerStartEnd, ATouchNearAStitchPointStartsOnIt) {
  Lists({{{5, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 5}}}, {TransitionType::Continuous});
  Enter();
  FixView();
  view->dpi = 1000;
  view->startx = 14.5f;
  view->starty = 14.8f;
  view->CalcEndAndViewpoints();
  scaler->StartEndClick(nullptr);
  // 0.008 in from the corner 15,15 along the top edge.
  TouchAt(Point(14.992f, 15));
  EXPECT_EQ(Stitched().front(), Point(15, 15));
}

// Two presses reverse the loop twice, so the second point is (15, 5) again, as in the original
// order.
TEST_F(QScalerStartEnd, TwoPressesWithoutATouchKeepTheDirection) {
  PatternManagerPtr p = Lists({{{5, 5}, {15, 5}, {15, 15}, {5, 15}, {5, 5}}}, {TransitionType::Continuous});
  Enter();
  scaler->StartEndClick(nullptr);
  scaler->StartEndClick(nullptr);
  PointManager* now = QScaler::EditedItem();
  now->CalcTrans(0);
  EXPECT_EQ(now->pointstran[0].ps[1], Point(15, 5));
}

TEST_F(QScalerStartEnd, ToolResultsChainTheNextTool) {
  AddPattern({10, 10});
  Enter();
  // Scripted answers return a fixed result from each named modal tool: Magneto's result "distort"
  // chains a Distort run, and that run returns "leftscreen".
  gui::widgets::ScriptedAnswers::Script("Magneto", "distort");
  gui::widgets::ScriptedAnswers::Script("Distort", "leftscreen");
  // Stdout is captured because the chained run and the returned data are checked through what the
  // screen manager prints.
  testing::internal::CaptureStdout();
  scaler->MagnetToolClick(nullptr);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("IFMGR::RunModal(Distort)"), std::string::npos);
  EXPECT_NE(log.find("RightScreenProcessRetData: leftscreen"), std::string::npos);
  EXPECT_EQ(scaler->screenoffset, 0);
  gui::widgets::ScriptedAnswers::Script("Morphing", "finished");
  // When Morphing returns "finished", the main pattern editing screen is shown again.
  scaler->FreeMorphClick(nullptr);
  EXPECT_EQ(Shown(), "QEditMainPattern");
}

}  // namespace

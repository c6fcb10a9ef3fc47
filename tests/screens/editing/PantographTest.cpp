#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "model/QuiltTestSupport.h"
#include "mrlib/mrlib.h"
#include "screens/editing/Pantograph.h"
#include "screens/QuietScreenFixture.h"
#include "screens/ToolScreen.h"
#include "support/StandInScreen.h"
#include "gui/core/App.h"
#include "sdl/sdl.h"
#include "view/View.h"

namespace {

typedef entities::Point P;

// The rows as the layout should make them, worked out here from the row
// rules alone: a pattern that runs `extent` in x from start to end and is
// `height` high at scale 1, an area of w x h with its top left corner at
// (left, top).
struct Expected {
  float hordist, vertdist, offset2corr;
  int horrepeat;
  P placement;
};

Expected Reference(float w, float h, float left, float top, float extent, float height, float rows, float gap,
                   float offset2, bool centered) {
  Expected e;
  const float scale = h / rows / (gap / 100 + 1) / height;
  e.hordist = extent * scale;
  e.horrepeat = std::max(1, int(w / e.hordist));
  float overhang = e.horrepeat * e.hordist - w;
  if (overhang < 0 && e.horrepeat % 2 == 0) overhang += e.hordist;
  const float p = offset2 * e.hordist + overhang / 2;
  e.offset2corr = !centered ? 0 : p < 0 ? 1 : p > e.hordist ? -1 : 0;
  e.vertdist = (gap / 100 + 1) * height * scale;
  if (centered)
    e.placement = P(left + e.hordist / 2 - overhang / 2, top - e.vertdist / 2);
  else
    e.placement = P(left + e.hordist / 2, top - e.vertdist / 2 + gap * height * scale / 200);
  return e;
}

// The pantograph reached as the library browser leaves it: the area a block
// of the quilt, then the odd-row and the even-row pattern added in that
// order, the last one current.
class PantographTest : public screentest::QuietScreenFixture {
 protected:
  void SetUp() override {
    QuietScreenFixture::SetUp();
    testsupport::StandInScreen("Selector");
    testsupport::StandInScreen("QEditMain", Screen::Window, true);
    testsupport::StandInScreen("ClippingConfirm", Screen::Modal);
  }
  // A w x h area with its bottom left corner at the origin.
  void AddArea(float w, float h) {
    quilt().Add(quilttest::Outline<BlockManager>({{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}}));
  }
  // A hump `extent` long and `height` high, start and end level.
  PatternManagerPtr AddHump(float extent, float height) {
    PatternManagerPtr p = quilttest::Outline<PatternManager>({{0, 0}, {extent / 2, height}, {extent, 0}});
    quilt().Add(p);
    return p;
  }
  bool Open() {
    Glob::ifmgr->ClearContext();
    Glob::ifmgr->ShowScreen("Selector");
    Glob::ifmgr->ShowScreen("Pantograph");
    screen = dynamic_cast<Pantograph*>(Glob::ifmgr->GetScreen("Pantograph").get());
    return screen && Glob::ifmgr->GetAll("screen") == "Pantograph";
  }
  std::string Text(const std::string& child) { return screen->GetTextWidget("Pantograph." + child); }
  // The log written since the last call.
  static std::string Log() {
    std::string out = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
    return out;
  }
  // A 60 x 40 area under two humps, the pantograph on show at 20 pixels to
  // the inch.
  void OpenOnHumps() {
    AddArea(60, 40);
    AddHump(6, 3);
    AddHump(6, 3);
    ASSERT_TRUE(Open());
    view->dpi = 20;
    view->startx = view->starty = 0;
    view->CalcEndAndViewpoints();
  }
  // A finger put down at (x, y) over the quilt, moved by (dx, dy) pixels in
  // four steps and lifted.
  void Drag(int x, int y, int dx, int dy) {
    toolbartest::SendButton(*app, SDL_MOUSEBUTTONDOWN, x, y);
    for (int step = 1; step <= 4; ++step) toolbartest::SendDrag(*app, x + dx * step / 4, y + dy * step / 4);
    toolbartest::SendButton(*app, SDL_MOUSEBUTTONUP, x + dx, y + dy);
  }

  Pantograph* screen = nullptr;
};

TEST_F(PantographTest, LayoutFollowsTheRowRules) {
  const struct {
    const char* what;
    float w, h, extent, height, rows, gap, offset2;
    bool centered;
  } cases[] = {
      {"two repeats short of the width: three centred", 60, 40, 6, 3, 40 / 12.0f, 0.001f, 0, true},
      {"three repeats exactly", 72, 36, 6, 3, 3, 0, 0, true},
      {"one repeat short: centred on the area", 60, 36, 8, 3, 3, 0, 0, true},
      {"offset past the start of a repeat", 60, 40, 6, 3, 40 / 12.0f, 0.001f, -0.6f, true},
      {"offset past its end", 60, 40, 6, 3, 40 / 12.0f, 0.001f, 0.7f, true},
      {"edge-aligned with a gap", 60, 40, 6, 3, 4, 25, 0.7f, false},
      {"overlapping rows", 50, 30, 5, 2, 2.5f, -20, 0.2f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    quilt().patterns.clear();
    quilt().blocks.clear();
    AddArea(c.w, c.h);
    AddHump(c.extent, c.height);
    PatternManagerPtr even = AddHump(c.extent * 2, c.height / 2);
    ASSERT_TRUE(Open());
    screen->rows = c.rows;
    screen->gap = c.gap;
    screen->offset2 = c.offset2;
    screen->centered = c.centered;
    screen->Optimize();
    const Expected e = Reference(c.w, c.h, 0, c.h, c.extent, c.height, c.rows, c.gap, c.offset2, c.centered);
    EXPECT_NEAR(e.hordist, screen->hordist, 1e-3);
    EXPECT_EQ(e.horrepeat, screen->horrepeat);
    EXPECT_NEAR(e.vertdist, screen->vertdist, 1e-3);
    EXPECT_EQ(e.offset2corr, screen->offset2corr);
    PatternManagerPtr odd = Pantograph::OddRows();
    EXPECT_NEAR(e.placement.x, odd->offset.x, 1e-3);
    EXPECT_NEAR(e.placement.y, odd->offset.y, 1e-3);
    // The even rows' pattern repeats at the same length.
    EXPECT_NEAR(e.hordist, std::fabs(even->pointstran.front().front().x - even->pointstran.back().back().x), 1e-3);
    if (!c.centered) {
      EXPECT_EQ(0, screen->offset2);
    }
  }
}

TEST_F(PantographTest, EntryStartsWithRowsOfTwelveInches) {
  const struct {
    float h;
    int rows;
    float rheight;
  } cases[] = {{40, 3, 12}, {8, 1, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.h);
    quilt().patterns.clear();
    quilt().blocks.clear();
    AddArea(60, c.h);
    AddHump(6, 3);
    AddHump(6, 3);
    ASSERT_TRUE(Open());
    EXPECT_EQ(c.rows, screen->vertrepeat);
    EXPECT_FLOAT_EQ(c.rheight, screen->rheight);
    EXPECT_EQ("Disabled", screen->config1sw->GetValString());
    EXPECT_EQ("Disabled", screen->config2sw->GetValString());
    EXPECT_EQ("Clip Off", Text("clip.but"));
    EXPECT_EQ("Row Height: " + mrlib::display(c.rheight) + "\"", Text("number.but"));
  }
}

// Entry refuses sources it cannot lay out, and takes both away as leaving
// with "Yes" does; a leave answered "No" keeps everything.
TEST_F(PantographTest, RefusedEntryAndLeavingRemoveBothPatterns) {
  const struct {
    const char* what;
    float extent;
    const char* answer;
    bool stays;
  } cases[] = {
      {"start and end 0.04 in apart in x", 0.04f, nullptr, false},
      {"leave, Yes", 6, "Yes", false},
      {"leave, No", 6, "No", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    quilt().patterns.clear();
    quilt().blocks.clear();
    AddArea(60, 40);
    PatternManagerPtr other = AddHump(3, 1);
    AddHump(c.extent, 3);
    AddHump(6, 3);
    const bool shown = Open();
    if (c.answer) {
      ASSERT_TRUE(shown);
      gui::widgets::ScriptedAnswers::Script("MBSureExit", c.answer);
      screen->BackClick(nullptr);
    } else {
      EXPECT_FALSE(shown);
    }
    EXPECT_EQ(c.stays ? 3u : 1u, quilt().patterns.size());
    EXPECT_EQ(other, quilt().patterns.front());
    EXPECT_EQ(1u, quilt().blocks.size());
    EXPECT_EQ(c.stays ? "Pantograph" : "Selector", Glob::ifmgr->GetAll("screen"));
  }
}

TEST_F(PantographTest, SizeLimitCountsInSixtyFourBits) {
  AddArea(60, 40);
  AddHump(6, 3);
  AddHump(6, 3);
  ASSERT_TRUE(Open());
  screen->horrepeat = 3;
  screen->rheight = 12;
  // 3 x 1,000,000,000 points overflow an int; 3 x 400,000 x 40/12 rows pass.
  const struct {
    long long points;
    bool over;
  } cases[] = {{1000000000LL, true}, {400000, false}, {600000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    screen->patternsize = c.points;
    screen->error = false;
    EXPECT_EQ(c.over, screen->SizeLimit());
    EXPECT_EQ(c.over, screen->error);
  }
}

// A line-up that would leave a pattern no height is refused on the switch
// and on entry alike: both patterns unturned, the switch and its key off, no
// message, and the rows laid out with the patterns as they stand.
TEST_F(PantographTest, LineUpThatLeavesNoHeightIsSwitchedOff) {
  for (const bool onentry : {false, true}) {
    SCOPED_TRACE(onentry ? "on entry" : "on the switch");
    quilt().patterns.clear();
    quilt().blocks.clear();
    AddArea(60, 40);
    AddHump(6, 3);
    // A straight slope: turned level it has no height.
    quilt().Add(quilttest::Outline<PatternManager>({{0, 0}, {3, 1}, {6, 2}}));
    Glob::app->SetInt("lineupstartendenabled", onentry ? 1 : 0);
    ASSERT_TRUE(Open());
    if (!onentry) screen->config2sw->SetValString(std::string("Enabled"), false, true);
    EXPECT_EQ(std::string::npos, Log().find("INVALID DATA!"));
    EXPECT_EQ("Disabled", screen->config2sw->GetValString());
    EXPECT_EQ(0, Glob::app->ReadInt("lineupstartendenabled"));
    EXPECT_FLOAT_EQ(0, Pantograph::EvenRows()->GetRotation());
    EXPECT_FLOAT_EQ(0, Pantograph::OddRows()->GetRotation());
    EXPECT_EQ(2u, quilt().patterns.size());
    // The hump sets a repeat of 24 in; the slope, 6 in long, is scaled to it.
    EXPECT_NEAR(24, screen->hordist, 1e-3);
    EXPECT_NEAR(8, Pantograph::EvenRows()->GetHeight(), 1e-3);
  }
}

// Edge-aligned rows of whole repeats: "accepted" bakes one pattern per row
// and goes on to the editor; anything else puts the very same two patterns
// back, unbaked (one object picked for both rows comes back as one).
TEST_F(PantographTest, FinishedBuildsOnePatternPerRowOrPutsTheSourcesBack) {
  const struct {
    const char* what;
    const char* answer;
    bool shared;
  } cases[] = {
      {"accepted", "accepted", false},
      {"declined", "declined", false},
      {"declined, one pattern in both rows", "declined", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    quilt().patterns.clear();
    quilt().blocks.clear();
    AddArea(60, 36);
    PatternManagerPtr odd = AddHump(6, 3);
    PatternManagerPtr even = c.shared ? odd : AddHump(6, 2);
    if (c.shared) quilt().patterns.push_back(odd);
    const std::string oddname = odd->GetIName(), evenname = even->GetIName();
    ASSERT_TRUE(Open());
    screen->rows = 3;
    screen->centered = false;
    screen->UpdateView();
    ASSERT_EQ(3, screen->vertrepeat);
    const float rowlength = screen->horrepeat * screen->hordist;
    gui::widgets::ScriptedAnswers::Script("ClippingConfirm", c.answer);
    screen->DoneClick(nullptr);
    if (std::string(c.answer) == "accepted") {
      ASSERT_EQ(3u, quilt().patterns.size());
      for (size_t r = 0; r < 3; ++r) {
        PatternManagerPtr row = quilt().patterns[r];
        row->CalcTrans(0);
        EXPECT_TRUE(row->clipToBlock.empty());
        // Whole repeats from the area's left edge.
        EXPECT_NEAR(0, row->GetMinX(), 1e-2) << "row " << r;
        EXPECT_NEAR(rowlength, row->GetMaxX(), 1e-2) << "row " << r;
      }
      EXPECT_EQ("QEditMain", Glob::ifmgr->GetAll("screen"));
      continue;
    }
    ASSERT_EQ(2u, quilt().patterns.size());
    EXPECT_EQ(oddname, quilt().patterns[0]->GetIName());
    EXPECT_EQ(evenname, quilt().patterns[1]->GetIName());
    EXPECT_EQ(c.shared, quilt().patterns[0] == quilt().patterns[1]);
    EXPECT_NE(1.0f, quilt().patterns[0]->GetScale());
    EXPECT_EQ("Pantograph", Glob::ifmgr->GetAll("screen"));
  }
}

// The preview whites out the View around the area, whichever way its
// outline runs, lays the band over the top rows and shows the repeats red.
TEST_F(PantographTest, PreviewWhitesOutAroundTheArea) {
  const std::vector<P> counterclockwise = {{0, 0}, {60, 0}, {60, 36}, {0, 36}, {0, 0}};
  const std::vector<P> clockwise(counterclockwise.rbegin(), counterclockwise.rend());
  for (const std::vector<P>* outline : {&counterclockwise, &clockwise}) {
    SCOPED_TRACE(outline == &clockwise ? "clockwise" : "counter-clockwise");
    quilt().patterns.clear();
    quilt().blocks.clear();
    quilt().Add(quilttest::Outline<BlockManager>(*outline));
    AddHump(6, 3);
    AddHump(6, 2);
    ASSERT_TRUE(Open());
    view->Update();
    auto rgb = [&](int x, int y) {
      Uint8 r, g, b;
      SDL_GetRGB(sdl::getpixel(gui::core::App::screen, x, y), gui::core::App::screen->format, &r, &g, &b);
      return std::vector<int>{r, g, b};
    };
    const int left = view->ScreenX(-1), middle = view->ScreenY(18);
    EXPECT_EQ((std::vector<int>{255, 255, 255}), rgb(left, middle));
    EXPECT_EQ((std::vector<int>{255, 255, 255}), rgb(view->ScreenX(61), middle));
    for (int row : {0, 27}) {
      const std::vector<int> band = rgb(left, row);
      EXPECT_LT(band[0], 240) << "row " << row;
      EXPECT_GT(band[0], 200) << "row " << row;
    }
    EXPECT_EQ((std::vector<int>{255, 255, 255}), rgb(left, 28));
    // Below the band and its read-outs nothing red shows away from the area:
    // repeats there need not be drawn.
    int reddish = 0;
    for (int y = 28; y < view->Height(); ++y)
      for (int x = 0; x < view->Width(); ++x) {
        const bool away = x < view->ScreenX(0) - 2 || x > view->ScreenX(60) + 2 || y < view->ScreenY(36) - 2 ||
                          y > view->ScreenY(0) + 2;
        const std::vector<int> c = rgb(x, y);
        if (away && c[0] - c[1] > 60 && c[0] - c[2] > 60) ++reddish;
      }
    EXPECT_EQ(0, reddish);
    int red = 0;
    for (int y = view->ScreenY(36); y < view->ScreenY(0); ++y)
      for (int x = view->ScreenX(0); x < view->ScreenX(60); ++x)
        if (rgb(x, y) == std::vector<int>{255, 0, 0}) ++red;
    EXPECT_GT(red, 100);
  }
}

// The keys stop the gap just past +/-100 and the offset at +/-0.8; the
// offset keys set it directly, shown negated.
TEST_F(PantographTest, KeysStopAtTheirBounds) {
  OpenOnHumps();
  screen->OffsetClick(nullptr);
  screen->offset2 = 0.75f;
  for (int i = 0; i < 8; ++i) screen->OnLeftClick();
  EXPECT_FLOAT_EQ(0.8f, screen->offset2);
  EXPECT_EQ("Offset: -80%", Text("offset.but"));
  screen->offset2 = -0.75f;
  for (int i = 0; i < 8; ++i) screen->OnRightClick();
  EXPECT_FLOAT_EQ(-0.8f, screen->offset2);
  screen->OnMinusFiftyPercentClick();
  EXPECT_FLOAT_EQ(0.5f, screen->offset2);
  screen->OnPlusFiftyPercentClick();
  EXPECT_FLOAT_EQ(-0.5f, screen->offset2);
  EXPECT_FLOAT_EQ(-0.5f, screen->offset20);
  EXPECT_EQ("Offset: 50%", Text("offset.but"));

  // Out of the offset mode the arrows step the parameter of the mode.
  screen->SkewClick(nullptr);
  screen->OnRightClick();
  screen->OnRightClick();
  screen->OnLeftClick();
  EXPECT_FLOAT_EQ(1.0025f, screen->skew);
  EXPECT_FLOAT_EQ(-0.5f, screen->offset2);

  screen->GapClick(nullptr);
  screen->gap = 97.001f;
  for (int i = 0; i < 6; ++i) screen->OnUpClick();
  EXPECT_NEAR(100.001, screen->gap, 1e-3);
  screen->gap = -97.999f;
  for (int i = 0; i < 6; ++i) screen->OnDownClick();
  EXPECT_NEAR(-100.999, screen->gap, 1e-3);
  EXPECT_EQ(screen->gap, screen->gap0);
}

// Row heights typed from 0.5 in to five times the area's height are taken;
// anything else is refused with a message and changes nothing.
TEST_F(PantographTest, TypedRowHeight) {
  OpenOnHumps();
  screen->NumberClick(nullptr);
  const struct {
    float typed;
    bool taken;
  } cases[] = {{0.5f, true}, {200, true}, {0.49f, false}, {200.01f, false}, {6, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const float before = screen->rheight;
    Log();
    screen->OnViewKeypadEnter(c.typed);
    EXPECT_FLOAT_EQ(c.taken ? c.typed : before, screen->rheight);
    EXPECT_EQ(!c.taken, Log().find("View::FlashMessage(INVALID DATA!") != std::string::npos);
  }
  // 40 in in rows of 6: seven rows centred.
  EXPECT_EQ(7, screen->vertrepeat);
  EXPECT_EQ("Row Height: " + mrlib::display(6) + "\"", Text("number.but"));
  // Only the row height is typed.
  screen->GapClick(nullptr);
  screen->OnViewKeypadEnter(3);
  EXPECT_FLOAT_EQ(6, screen->rheight);
}

// A step that makes the rows too large is taken back; the minus key says so,
// as it does at the lowest row height, while the plus key stays silent.
TEST_F(PantographTest, StepPastTheSizeLimitIsTakenBack) {
  OpenOnHumps();
  screen->NumberClick(nullptr);
  // Just under the limit at the row height of the moment.
  screen->patternsize = (long long)(Pantograph::MaxPoints * screen->rheight / (screen->horrepeat * 40.0));
  const float height = screen->rheight;
  Log();
  screen->OnMinusClick();
  EXPECT_FLOAT_EQ(height, screen->rheight);
  EXPECT_FLOAT_EQ(40 / height, screen->rows);
  EXPECT_NE(std::string::npos, Log().find("View::FlashMessage(SIZE LIMIT REACHED!"));
  screen->OnPlusClick();
  EXPECT_FLOAT_EQ(height / 0.995f, screen->rheight);
  EXPECT_EQ(std::string::npos, Log().find("View::FlashMessage"));

  screen->patternsize = 6;
  screen->OnViewKeypadEnter(0.5f);
  screen->OnMinusClick();
  EXPECT_FLOAT_EQ(0.5f, screen->rheight);
  EXPECT_NE(std::string::npos, Log().find("View::FlashMessage(SIZE LIMIT REACHED!"));
}

// A drag follows the finger from the value at its start; the gap goes no
// lower than -50 by dragging, and with the zoom tool on nothing changes.
TEST_F(PantographTest, DragsChangeTheParameterOfTheMode) {
  OpenOnHumps();
  screen->NumberClick(nullptr);
  const float height = screen->rheight;
  Drag(400, 200, 0, 250);
  EXPECT_FLOAT_EQ(height / 2, screen->rheight);
  EXPECT_EQ(7, screen->vertrepeat);

  screen->GapClick(nullptr);
  Drag(400, 200, 0, -95);
  EXPECT_NEAR(9.001, screen->gap, 1e-3);
  Drag(400, 20, 0, 600);
  EXPECT_FLOAT_EQ(-50, screen->gap);

  screen->OffsetClick(nullptr);
  // Six inches to the right move the offset by a tenth of the current
  // pattern's length back.
  const float extent = screen->hordist;
  Drag(400, 200, 120, 0);
  EXPECT_NEAR(-120 / 20.0 / extent / 10, screen->offset2, 1e-4);

  screen->ShiftClick(nullptr);
  screen->curzoomstate = Screen::ZoomOn;
  Drag(400, 200, 0, 100);
  EXPECT_FLOAT_EQ(0, screen->voffset2);
  screen->curzoomstate = Screen::ZoomOff;
  Drag(400, 200, 0, 100);
  EXPECT_LT(screen->voffset2, 0);
}

// Each drag step redraws only the buttons whose look it changed: after drags
// in every mode each read-out button shows what a fresh drawing of it shows.
TEST_F(PantographTest, ReadOutButtonsShowTheirLookAfterDrags) {
  OpenOnHumps();
  const char* const buttons[] = {"number.but", "gap.but", "offset.but", "shift.but", "skew.but", "clip.but"};
  auto pixels = [](const gui::widgets::Widget& button) {
    const gui::core::Rect r = button.GetDstRect();
    std::vector<Uint32> p;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) p.push_back(sdl::getpixel(gui::core::App::screen, x, y));
    return p;
  };
  for (bool (Pantograph::*mode)(gui::widgets::Button*) :
       {&Pantograph::NumberClick, &Pantograph::GapClick, &Pantograph::OffsetClick, &Pantograph::ShiftClick,
        &Pantograph::SkewClick}) {
    (screen->*mode)(nullptr);
    Drag(400, 200, 40, 40);
    for (const char* name : buttons) {
      SCOPED_TRACE(name);
      gui::widgets::Widget* button = screen->FindChildWidget(std::string("Pantograph.") + name);
      ASSERT_NE(nullptr, button);
      const std::vector<Uint32> shown = pixels(*button);
      button->Update();
      EXPECT_EQ(pixels(*button), shown);
    }
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "model/QuiltTestSupport.h"
#include "screens/designer/Distort.h"
#include "screens/designer/Magneto.h"
#include "screens/designer/Morphing.h"
#include "sdl/sdl.h"
#include "support/StandInScreen.h"
#include "screens/QuietScreenFixture.h"
#include "view/View.h"

namespace {

typedef entities::Point P;

// The finger tools over a quilt drawn at 20 pixels to the inch from the
// origin; a tool is shown and left once by name, so that its handlers can
// be called with the state its entry leaves.
class FingerToolsTest : public screentest::QuietScreenFixture {
 protected:
  void SetUp() override {
    QuietScreenFixture::SetUp();
    view->dpi = 20;
    view->startx = view->starty = 0;
    view->CalcEndAndViewpoints();
  }
  template <class Tool>
  Tool* Open(const char* name) {
    gui::widgets::ScriptedAnswers::Script(name, "finished");
    std::string result;
    Glob::ifmgr->RunModal(name, &result, {});
    EXPECT_EQ("finished", result);
    Tool* tool = dynamic_cast<Tool*>(Glob::ifmgr->GetScreen(name).get());
    tool->OnShow(false);
    return tool;
  }
  // A pattern of the given points, alone selected.
  PatternManagerPtr AddPattern(const std::vector<P>& points) {
    PatternManagerPtr p = quilttest::Outline<PatternManager>(points);
    quilt().Add(p);
    return p;
  }
  // A 1 in square block about `centre` selected beside the patterns; its
  // points as they are.
  std::vector<P> AddReferenceBlock(P centre) {
    BlockManagerPtr block = quilttest::SquareBlock(centre, 1);
    std::vector<PatternManagerPtr> patterns = quilt().curpats;
    quilt().Add(block);
    quilt().curpats = patterns;
    quilt().curblocks = {block};
    block->CalcTrans(0);
    return block->pointstran.front().ps;
  }
  static std::vector<P> Points(const BlockManagerPtr& block) {
    block->CalcTrans(0);
    return block->pointstran.front().ps;
  }
  static int Px(float x) { return int(std::lround(x * 20)); }
  int Py(float y) const { return view->Height() - int(std::lround(y * 20)); }
  static SDL_MouseButtonEvent Button(int x, int y) {
    SDL_MouseButtonEvent e{};
    e.x = Uint16(x), e.y = Uint16(y);
    return e;
  }
  static SDL_MouseMotionEvent Motion(int x, int y) {
    SDL_MouseMotionEvent e{};
    e.x = Uint16(x), e.y = Uint16(y);
    e.state = SDL_BUTTON(1);
    return e;
  }
  static P At(const PatternManagerPtr& p, size_t k) {
    p->CalcTrans(0);
    return p->pointstran.front().ps[k];
  }
};

TEST_F(FingerToolsTest, FirstMagnetEntrySizesTheCircleAndReadsTheKeys) {
  AddPattern({{0, 0}, {4, 0}, {4, 2}});
  Glob::app->SetFloat("magnetarmingtime", 2.5f);
  Magneto* magnet = Open<Magneto>("Magneto");
  EXPECT_FLOAT_EQ(3.0f, magnet->strengthsw->GetValFloat());
  EXPECT_FLOAT_EQ(2.5f, magnet->config2sw->GetValFloat());
  EXPECT_EQ("Enabled", magnet->config1sw->GetValString());
  EXPECT_EQ(-1, Glob::app->ReadInt("magnetpreviewdisabled"));
  // A later entry keeps the Size the operator left.
  magnet->strengthsw->SetVal(1.5f, false, true);
  magnet->OnShow(false);
  EXPECT_FLOAT_EQ(1.5f, magnet->strengthsw->GetValFloat());
}

// Size 2 and Strength 50 with no arming delay: a tick pulls the stitch half
// an inch from the finger 0.0073 in closer and leaves those beyond the
// radius; the block picked beside the pattern stays as it is; the lift
// bakes the pattern.
TEST_F(FingerToolsTest, MagnetTickMovesThePatternNotTheReferenceBlock) {
  PatternManagerPtr pattern = AddPattern({{5, 10}, {10.5f, 10}, {10.5f, 15}});
  const std::vector<P> blockbefore = AddReferenceBlock(P(10, 10));
  Magneto* magnet = Open<Magneto>("Magneto");
  magnet->strengthsw->SetVal(2.0f, false, true);
  magnet->config2sw->SetVal(0.0f, false, true);
  magnet->smoothsw->SetValString(std::string("Off"), false, true);
  magnet->mouseDown = true;
  const SDL_MouseButtonEvent down = Button(Px(10), Py(10));
  magnet->OnMouseButtonDown(&down);
  magnet->OnThreadLoop();
  EXPECT_NEAR(10.5f - 0.0073f, pattern->pointstran.front().ps[1].x, 1e-4);
  EXPECT_FLOAT_EQ(5, pattern->pointstran.front().ps[0].x);
  EXPECT_EQ("Undo(1)", magnet->GetTextWidget("Magneto.undo.but"));
  EXPECT_EQ(blockbefore, Points(quilt().blocks.front()));
  magnet->mouseDown = false;
  magnet->OnMouseButtonUp(&down);
  pattern->SetTainted();
  EXPECT_NEAR(10.5f - 0.0073f, At(pattern, 1).x, 1e-4);
  EXPECT_EQ(1u, quilt().curblocks.size());
}

// Attraction on a set under 0.25 in: the message once, then nothing and no
// snapshot until a repel tick clears it.
TEST_F(FingerToolsTest, MagnetRefusesToAttractATinyPatternOnce) {
  AddPattern({{10, 10}, {10.1f, 10}, {10.1f, 10.1f}});
  Magneto* magnet = Open<Magneto>("Magneto");
  magnet->config2sw->SetVal(0.0f, false, true);
  magnet->mouseDown = true;
  const SDL_MouseButtonEvent down = Button(Px(10), Py(10));
  magnet->OnMouseButtonDown(&down);
  magnet->OnThreadLoop();
  EXPECT_TRUE(magnet->toosmall);
  EXPECT_FALSE(magnet->magnetactive);
  EXPECT_EQ(1u, quilt().mpmstackpos);
  magnet->OnMouseButtonDown(&down);
  magnet->OnThreadLoop();
  EXPECT_EQ(1u, quilt().mpmstackpos);
  magnet->magnetomodesw->SetValString(std::string("Repel"), false, true);
  magnet->OnMouseButtonDown(&down);
  magnet->OnThreadLoop();
  EXPECT_FALSE(magnet->toosmall);
  EXPECT_EQ(2u, quilt().mpmstackpos);
}

// Shape Shift: nothing before the arming; armed, the stitch at the centre
// follows the drag and one on the rim stays; dragging back shows the
// committed shape again.
TEST_F(FingerToolsTest, SweepFollowsTheFingerFromTheCommittedShape) {
  PatternManagerPtr pattern = AddPattern({{10, 10}, {11, 10}, {14, 10}});
  Morphing* morph = Open<Morphing>("Morphing");
  morph->freesizesw->SetVal(2.0f, false, true);
  morph->smoothsw->SetValString(std::string("Off"), false, true);
  morph->config2sw->SetVal(5.0f, false, true);
  morph->mouseDown = true;
  const SDL_MouseButtonEvent down = Button(Px(10), Py(10));
  morph->OnMouseButtonDown(&down);
  morph->OnThreadLoop();
  EXPECT_FALSE(morph->morphactive);
  const SDL_MouseButtonEvent up = Button(Px(12), Py(10));
  morph->OnMouseButtonUp(&up);
  EXPECT_EQ(P(10, 10), At(pattern, 0));
  EXPECT_EQ(0u, quilt().mpmstackpos);

  morph->config2sw->SetVal(0.0f, false, true);
  morph->OnMouseButtonDown(&down);
  morph->OnThreadLoop();
  ASSERT_TRUE(morph->morphactive);
  const SDL_MouseMotionEvent drag = Motion(Px(10.5f), Py(11));
  morph->OnMouseMotion(&drag);
  EXPECT_NEAR(10.5f, pattern->pointstran.front().ps[0].x, 1e-4);
  EXPECT_NEAR(11, pattern->pointstran.front().ps[0].y, 1e-4);
  EXPECT_EQ(P(11, 10), pattern->pointstran.front().ps[1]);
  const SDL_MouseMotionEvent back = Motion(Px(10), Py(10));
  morph->OnMouseMotion(&back);
  EXPECT_EQ(P(10, 10), pattern->pointstran.front().ps[0]);
  EXPECT_EQ("Undo(1)", morph->GetTextWidget("Morphing.undo.but"));
}

// Distort: dragging the top-right handle carries the box's top-right
// corner with it and leaves the bottom-left one; Undo puts the handles and
// the pattern back together; the reference block keeps its points.
TEST_F(FingerToolsTest, DistortHandleDragAndUndo) {
  PatternManagerPtr pattern = AddPattern({{10, 10}, {14, 10}, {14, 12}, {10, 12}});
  const std::vector<P> blockbefore = AddReferenceBlock(P(20, 20));
  Distort* distort = Open<Distort>("Distort");
  EXPECT_EQ(P(14, 12), distort->fourpoint[0]);
  EXPECT_EQ(P(10, 10), distort->fourpoint[2]);
  distort->mouseDown = true;
  const SDL_MouseButtonEvent down = Button(Px(14) + 5, Py(12));
  distort->OnMouseButtonDown(&down);
  EXPECT_EQ(0, distort->dragpoint);
  const SDL_MouseMotionEvent drag = Motion(Px(16), Py(13));
  distort->OnMouseMotion(&drag);
  EXPECT_NEAR(16, At(pattern, 2).x, 1e-3);
  EXPECT_NEAR(13, At(pattern, 2).y, 1e-3);
  EXPECT_NEAR(10, At(pattern, 0).x, 1e-4);
  EXPECT_NEAR(10, At(pattern, 0).y, 1e-4);
  EXPECT_EQ("Undo(1)", distort->GetTextWidget("Distort.undo.but"));
  EXPECT_EQ(blockbefore, Points(quilt().blocks.front()));

  distort->OnMouseButtonUp(&down);
  distort->UndoClick(nullptr);
  EXPECT_EQ(P(14, 12), distort->fourpoint[0]);
  PatternManagerPtr restored = quilt().curpats.front();
  EXPECT_NEAR(14, At(restored, 2).x, 1e-4);
  // The block selected beside the pattern is the quilt's own again.
  ASSERT_EQ(1u, quilt().curblocks.size());
  EXPECT_EQ(quilt().blocks.front(), quilt().curblocks.front());
}

// The configuration page: "Finished" there goes back to the main page,
// the next one ends the run; the arming delay is stored as it changes.
TEST_F(FingerToolsTest, ConfigurationPageStoresTheDelayAndReturns) {
  AddPattern({{0, 0}, {4, 0}, {4, 2}});
  Morphing* morph = Open<Morphing>("Morphing");
  morph->SetModalData("");
  morph->ConfigClick(nullptr);
  EXPECT_EQ("Config", morph->activescreen);
  morph->config2sw->SetVal(2.0f, false, true);
  EXPECT_FLOAT_EQ(2.0f, Glob::app->ReadFloat("shapeshiftarmingtime"));
  morph->config1sw->SetValString(std::string("Disabled"), false, true);
  EXPECT_EQ(1, Glob::app->ReadInt("shapeshiftpreviewdisabled"));
  morph->FinishClick(nullptr);
  EXPECT_EQ("Main", morph->activescreen);
  EXPECT_EQ("", morph->GetModalData());
  morph->FinishClick(nullptr);
  EXPECT_EQ("finished", morph->GetModalData());
}

// Sizes from the first entry's selection are held to the editor's range;
// with nothing selected the Size stays.
TEST_F(FingerToolsTest, FirstEntrySizeWithinRangeOrKept) {
  AddPattern({{0, 0}, {300, 0}, {300, 2}});
  EXPECT_FLOAT_EQ(100, Open<Morphing>("Morphing")->freesizesw->GetValFloat());
  quilt().curpats.clear();
  Magneto* magnet = Open<Magneto>("Magneto");
  EXPECT_FLOAT_EQ(0.1f, magnet->strengthsw->GetValFloat());
}

// "Select": two patterns picked become one group with the reference block
// still beside them; an empty pick keeps the selection there was.
TEST_F(FingerToolsTest, SelectGroupsAPickAndKeepsTheSelectionOnAnEmptyOne) {
  testsupport::StandInScreen("QSelectModal", Screen::Modal);
  PatternManagerPtr first = AddPattern({{0, 0}, {4, 0}, {4, 2}});
  PatternManagerPtr second = AddPattern({{6, 0}, {8, 0}, {8, 2}});
  AddReferenceBlock(P(20, 20));
  quilt().curpats = {first};
  Morphing* morph = Open<Morphing>("Morphing");
  gui::widgets::ScriptedAnswers::Script("QSelectModal", "", [&] { quilt().curpats = {first, second}; });
  morph->SwitchClick(nullptr);
  const std::vector<std::string> members = {first->GetIName(), second->GetIName()};
  ASSERT_EQ(1u, quilt().curpats.size());
  EXPECT_EQ(members, quilt().groupinames);
  EXPECT_EQ(2u, quilt().curpats.front()->pointstran.size());
  EXPECT_FALSE(first->IsVisible());
  ASSERT_EQ(1u, quilt().curblocks.size());
  EXPECT_EQ(quilt().blocks.front(), quilt().curblocks.front());
  EXPECT_EQ(0u, quilt().mpmstackpos);

  gui::widgets::ScriptedAnswers::Script("QSelectModal", "", [&] {
    quilt().curpats.clear();
    quilt().curblocks.clear();
  });
  morph->SwitchClick(nullptr);
  ASSERT_EQ(1u, quilt().curpats.size());
  EXPECT_EQ(members, quilt().groupinames);
  EXPECT_EQ(2u, quilt().curpats.front()->pointstran.size());
}

// The effect circle is drawn blue about the finger while it arms, its rim
// one Size across.
TEST_F(FingerToolsTest, ArmingCircleIsDrawnAboutTheFinger) {
  AddPattern({{5, 10}, {10.5f, 10}, {10.5f, 15}});
  Magneto* magnet = Open<Magneto>("Magneto");
  magnet->strengthsw->SetVal(2.0f, false, true);
  magnet->config2sw->SetVal(5.0f, false, true);
  magnet->mouseDown = true;
  const SDL_MouseButtonEvent down = Button(Px(10), Py(10));
  magnet->OnMouseButtonDown(&down);
  magnet->OnBlit();
  Uint8 r, g, b;
  const int radius = 20;  // 1 in at 20 pixels to the inch
  SDL_GetRGB(sdl::getpixel(gui::core::App::screen, Px(10) + radius, Py(10)), gui::core::App::screen->format, &r, &g, &b);
  EXPECT_LT(r, 20);
  EXPECT_LT(g, 20);
  EXPECT_GT(b, 235);
  SDL_GetRGB(sdl::getpixel(gui::core::App::screen, Px(10), Py(10) - radius - 4), gui::core::App::screen->format, &r, &g, &b);
  EXPECT_LT(b, 235);
}

// A finger that jumps 4 pixels between two samples starts the arming delay
// again; one that drifts a pixel does not.
TEST_F(FingerToolsTest, ArmingDelayRestartsWhenTheFingerMoves) {
  AddPattern({{10, 10}, {11, 10}, {14, 10}});
  Morphing* morph = Open<Morphing>("Morphing");
  morph->config2sw->SetVal(5.0f, false, true);
  morph->mouseDown = true;
  const SDL_MouseButtonEvent down = Button(Px(10), Py(10));
  morph->OnMouseButtonDown(&down);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  const SDL_MouseMotionEvent drift = Motion(Px(10) + 1, Py(10));
  morph->OnMouseMotion(&drift);
  EXPECT_GT(morph->armtimer.curseconds(), 0.05);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  const SDL_MouseMotionEvent jump = Motion(Px(10) + 5, Py(10));
  morph->OnMouseMotion(&jump);
  EXPECT_LT(morph->armtimer.curseconds(), 0.05);
  EXPECT_TRUE(morph->movecircle);
  EXPECT_FALSE(morph->morphactive);
}

// A block selected on its own is what the magnet reshapes.
TEST_F(FingerToolsTest, BlockSelectedAloneIsReshaped) {
  AddReferenceBlock(P(10, 10));
  quilt().curpats.clear();
  BlockManagerPtr block = quilt().blocks.front();
  const std::vector<P> before = Points(block);
  Magneto* magnet = Open<Magneto>("Magneto");
  magnet->strengthsw->SetVal(2.0f, false, true);
  magnet->config2sw->SetVal(0.0f, false, true);
  magnet->magnetomodesw->SetValString(std::string("Repel"), false, true);
  magnet->mouseDown = true;
  const SDL_MouseButtonEvent down = Button(Px(10), Py(10));
  magnet->OnMouseButtonDown(&down);
  magnet->OnThreadLoop();
  EXPECT_NE(before, block->pointstran.front().ps);
  EXPECT_EQ(1u, quilt().mpmstackpos);
  ASSERT_EQ(1u, quilt().curblocks.size());
}

}  // namespace

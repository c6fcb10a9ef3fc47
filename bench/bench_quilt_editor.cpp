// The quilt editor's main screen over 200 patterns of 5,000 points each: a
// finger sliding across the quilt (each motion event picks the pattern under
// it and redraws the View with its label; one iteration is one event), and
// the autosave of the work in progress that Back and Sew make; and a touch
// to the redrawn View on every screen family that answers touches on it.
//   build/bench/marlo_bench --benchmark_filter=QuiltEditor > /dev/null
#include <benchmark/benchmark.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchProgram.h"
#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "model/SequenceManager.h"
#include "screens/designer/Contour.h"
#include "screens/needle/FreeHandTrainer.h"
#include "screens/editing/Pantograph.h"
#include "screens/editing/QScaler.h"
#include "screens/editing/Repeat.h"
#include "screens/base/Screen.h"
#include "screens/base/WorkInProgress.h"
#include "view/View.h"

namespace {

const int kColumns = 20, kRows = 10, kPointsPerPattern = 5000;

// A wavy line 3 in wide in cell (column, row) of a 4-in grid.
PatternManagerPtr Wave(int column, int row) {
  PatternManagerPtr pattern(new PatternManager);
  pattern->AddNewPointList();
  for (int i = 0; i < kPointsPerPattern; ++i)
    pattern->AddPoint(column * 4 + i * 3.0f / kPointsPerPattern, row * 4 + (i % 50) * 0.04f);
  pattern->SetName("Wave");
  return pattern;
}

class QuietLog {
 public:
  QuietLog() : saved(std::cout.rdbuf(sink.rdbuf())) {}
  ~QuietLog() { std::cout.rdbuf(saved); }

 private:
  std::ostringstream sink;
  std::streambuf* saved;
};

// The main screen shown over the 200 patterns, the View fitted to them.
Screen* ShowEditor() {
  for (int column = 0; column < kColumns; ++column)
    for (int row = 0; row < kRows; ++row) Glob::qmgr->Add(Wave(column, row));
  Glob::qmgr->SetName("Bench");
  Glob::ifmgr->ShowScreen("QEditMain");
  return Glob::ifmgr->GetScreen("QEditMain").get();
}

void BM_QuiltEditorFingerSlide(benchmark::State& state) {
  BenchProgram program(state);
  if (!program.ok) return;
  QuietLog quiet;
  Screen* editor = ShowEditor();
  View& view = *Glob::view;
  SDL_MouseButtonEvent down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.x = 10;
  down.y = Uint16(view.Height() / 2);
  editor->OnMouseButtonDown(&down);
  SDL_MouseMotionEvent motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.y = down.y;
  int x = 0;
  for (auto _ : state) {
    x = (x + 3) % view.Width();
    motion.x = Uint16(x);
    editor->OnMouseMotion(&motion);
  }
}
BENCHMARK(BM_QuiltEditorFingerSlide)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QuiltEditorAutosave(benchmark::State& state) {
  BenchProgram program(state);
  if (!program.ok) return;
  QuietLog quiet;
  ShowEditor();
  QuiltManager& quilt = *Glob::qmgr;
  quilt.SetWIP();
  for (auto _ : state) {
    if (!AutosaveWorkInProgress(quilt, "bench")) state.SkipWithError("the autosave failed");
  }
}
BENCHMARK(BM_QuiltEditorAutosave)->Unit(benchmark::kMillisecond)->UseRealTime();


// From a touch on the quilt to the redrawn View on the same quilt with 20
// blocks added, for every family of screens that answers touches on the
// quilt. Each touch picks another pattern or block and the View is redrawn
// as after any touch. Beside each BM_TouchRedraw_<Screen> stands
// BM_FullRedraw_<Screen>: the same touches with the View's kept picture
// forgotten first, so that every redraw draws the whole quilt. Goal: a touch
// redrawn in under 16 ms.
//   build/bench/marlo_bench --benchmark_filter=Redraw_ > /dev/null

const int kBlocks = 20;

// A 3.5-in square about cell (column, row).
BlockManagerPtr SquareAbout(int column, int row) {
  BlockManagerPtr block(new BlockManager);
  block->AddNewPointList();
  const float x = column * 4 - 0.25f, y = row * 4 - 0.25f;
  for (const entities::Point& p : {entities::Point(0, 0), entities::Point(3.5f, 0), entities::Point(3.5f, 3.5f),
                                   entities::Point(0, 3.5f), entities::Point(0, 0)})
    block->AddPoint(entities::Point(x, y) + p);
  return block;
}

void FillQuilt(QuiltManager& quilt) {
  for (int column = 0; column < kColumns; ++column)
    for (int row = 0; row < kRows; ++row) quilt.Add(Wave(column, row));
  for (int b = 0; b < kBlocks; ++b) quilt.Add(SquareAbout(b % kColumns, (b * 3) % kRows));
  quilt.curpats.clear();
  quilt.curblocks.clear();
  quilt.SetName("Bench");
}

// The pixel of the middle of pattern `k`'s first point row, and of a corner
// of block `k`'s square.
SDL_MouseButtonEvent TouchOn(const View& view, const PointManager& object, bool block) {
  SDL_MouseButtonEvent touch{};
  touch.type = SDL_MOUSEBUTTONDOWN;
  touch.button = SDL_BUTTON_LEFT;
  const float x = block ? object.minx : (object.minx + object.maxx) / 2;
  touch.x = Uint16(view.ScreenX(x));
  touch.y = Uint16(view.ScreenY(object.miny));
  return touch;
}

// The program over the quilt filled, its log kept quiet.
struct FilledQuilt {
  explicit FilledQuilt(benchmark::State& state) : program(state) {
    if (program.ok) FillQuilt(*Glob::qmgr);
  }
  QuietLog quiet;
  BenchProgram program;
};

// Each iteration the next of the touches on the screen shown, and the View
// redrawn.
void RedrawAfterTouches(benchmark::State& state, Screen& shown, const std::vector<SDL_MouseButtonEvent>& touches,
                        bool full) {
  View& view = *Glob::view;
  view.Update();
  size_t next = 0;
  for (auto _ : state) {
    if (full) view.ForgetKeptPicture();
    shown.OnMouseButtonDown(&touches[next]);
    view.Update();
    next = (next + 1) % touches.size();
  }
}

// A touch held on the screen, then each iteration a drag step of `step`
// pixels right and back again, and the View redrawn unless the screen
// redraws it itself.
void DragBackAndForth(benchmark::State& state, Screen& screen, const SDL_MouseButtonEvent& touch, int step, bool full,
                      bool redraw) {
  View& view = *Glob::view;
  screen.mouseDown = true;
  screen.mouseDownX = touch.x;
  screen.mouseDownY = touch.y;
  screen.OnMouseButtonDown(&touch);
  SDL_MouseMotionEvent drag{};
  drag.type = SDL_MOUSEMOTION;
  drag.y = touch.y;
  bool away = true;
  for (auto _ : state) {
    if (full) view.ForgetKeptPicture();
    drag.x = Uint16(away ? touch.x + step : touch.x);
    screen.OnMouseMotion(&drag);
    if (redraw) view.Update();
    away = !away;
  }
  screen.OnMouseButtonUp(&touch);
  screen.mouseDown = false;
}

// Touches on a few patterns (or blocks) apart from one another.
std::vector<SDL_MouseButtonEvent> TouchesApart(const QuiltManager& quilt, bool blocks) {
  std::vector<SDL_MouseButtonEvent> touches;
  for (int k : {23, 57, 101, 160, 188}) {
    const PointManager& object = blocks ? static_cast<PointManager&>(*quilt.blocks[size_t(k % kBlocks)])
                                        : static_cast<PointManager&>(*quilt.patterns[size_t(k)]);
    touches.push_back(TouchOn(*Glob::view, object, blocks));
  }
  return touches;
}

// The screen shown over the quilt, each touch picking another pattern or
// block.
void TouchAndRedraw(benchmark::State& state, const std::vector<std::string>& screen, bool blocks, bool full) {
  const FilledQuilt filled(state);
  if (!filled.program.ok) return;
  QuiltManager& quilt = *Glob::qmgr;
  Glob::ifmgr->ShowScreen(screen.front(), std::vector<std::string>(screen.begin() + 1, screen.end()));
  Screen& shown = *Glob::ifmgr->GetScreen(screen.front());
  RedrawAfterTouches(state, shown, TouchesApart(quilt, blocks), full);
  state.counters["selected"] = double(quilt.curpats.size() + quilt.curblocks.size());
}

#define TOUCH_REDRAW(name, blocks, ...)                                                              \
  void BM_TouchRedraw_##name(benchmark::State& state) { TouchAndRedraw(state, {__VA_ARGS__}, blocks, false); } \
  void BM_FullRedraw_##name(benchmark::State& state) { TouchAndRedraw(state, {__VA_ARGS__}, blocks, true); }   \
  BENCHMARK(BM_FullRedraw_##name)->Unit(benchmark::kMillisecond)->UseRealTime();                   \
  BENCHMARK(BM_TouchRedraw_##name)->Unit(benchmark::kMillisecond)->UseRealTime();

// The quilt editor's pattern labels; the selection screens picking patterns
// one after another, and blocks, as the block and placement screens ask them;
// the stitching order; the patterns to combine.
TOUCH_REDRAW(QuiltEditor, false, "QEditMain")
TOUCH_REDRAW(SelectPatterns, false, "QSelect", "Delete", "Pattern")
TOUCH_REDRAW(SelectBlock, true, "QSelect", "Modify", "Block")
TOUCH_REDRAW(Sequence, false, "Sequence")
TOUCH_REDRAW(Combine, false, "Combine")
// The split point put on one pattern after another.
TOUCH_REDRAW(SplitPattern, false, "SplitPattern")

// The View redrawn until the fit a screen starts with has animated.
void Settle() {
  for (int frame = 0; frame < 100 && Glob::view->transition; ++frame) Glob::view->Update();
  Glob::view->Update();
}

// A block about the whole quilt, with a margin.
BlockManagerPtr AboutTheQuilt() {
  BlockManagerPtr block(new BlockManager);
  block->AddNewPointList();
  const float right = kColumns * 4 + 1, top = kRows * 4 + 1;
  for (const entities::Point& p : {entities::Point(-1, -1), entities::Point(right, -1), entities::Point(right, top),
                                   entities::Point(-1, top), entities::Point(-1, -1)})
    block->AddPoint(p);
  return block;
}

// The quilt with the block and a few patterns selected; the screen then
// shown from the quilt editor, with the context's "blocktype".
Screen& ShowWithBlock(const std::string& screen, BlockManagerPtr block, const std::string& blocktype) {
  QuiltManager& quilt = *Glob::qmgr;
  quilt.curblocks = {block};
  quilt.curpats.clear();
  for (int k : {40, 41, 42, 50, 51, 52}) quilt.curpats.push_back(quilt.patterns[size_t(k)]);
  Glob::ifmgr->ClearContext();
  Glob::ifmgr->ShowScreen("QEditMain");
  Glob::ifmgr->curContext->Set("blocktype", blocktype);
  Glob::ifmgr->ShowScreen(screen);
  Settle();
  return *Glob::ifmgr->GetScreen(screen);
}

// The clip and no-sew set-up screens about a block around the whole quilt,
// each touch picking or unpicking one of the blocks inside it.
void PickBlocksAndRedraw(benchmark::State& state, const std::string& screen, bool full) {
  const FilledQuilt filled(state);
  if (!filled.program.ok) return;
  QuiltManager& quilt = *Glob::qmgr;
  BlockManagerPtr about = AboutTheQuilt();
  quilt.Add(about);
  Screen& shown = ShowWithBlock(screen, about, "");
  RedrawAfterTouches(state, shown, TouchesApart(quilt, true), full);
}

// The clip block's preview answers no touch on the quilt: the View redrawn
// after a touch on it, which changes nothing.
void ClipPreviewAndRedraw(benchmark::State& state, bool full) {
  const FilledQuilt filled(state);
  if (!filled.program.ok) return;
  QuiltManager& quilt = *Glob::qmgr;
  Screen& shown = ShowWithBlock("ClipBlock", quilt.blocks[5], "clipping");
  RedrawAfterTouches(state, shown, TouchesApart(quilt, false), full);
}

// The repeat grid of one pattern in three columns, each iteration a drag
// step on the View that gives the grid a fourth column or takes it away
// (the screen redraws the View itself).
void RepeatAndRedraw(benchmark::State& state, bool full) {
  const FilledQuilt filled(state);
  if (!filled.program.ok) return;
  QuiltManager& quilt = *Glob::qmgr;
  Glob::ifmgr->ShowScreen("QSelect");
  quilt.curpats = {quilt.patterns[101]};
  Glob::ifmgr->ShowScreen("Repeat", "Pattern");
  Repeat& repeat = dynamic_cast<Repeat&>(*Glob::ifmgr->GetScreen("Repeat"));
  View& view = *Glob::view;
  Settle();
  // Unlocked, each count refits the View to the grid and the whole picture
  // moves.
  Glob::app->SetInt("zoomlock", 1);
  repeat.HorizontalRepeatClick(nullptr);
  repeat.horrepeat = 3;
  repeat.hordist = 4;
  // The drag that makes a column at a locked zoom.
  DragBackAndForth(state, repeat, TouchOn(view, *quilt.patterns[101], false),
                   int(repeat.hordist * view.dpi * 0.5f) + 1, full, false);
  state.counters["columns"] = repeat.horrepeat;
}

// The placement screen moving one pattern of the quilt, or a clipping
// block over the patterns it clips (the quilt white outside it): a touch
// on it, then each iteration a drag step of 8 pixels (right, then back) and
// the View redrawn. The touch itself takes an undo snapshot of the whole
// quilt.
void PlaceAndRedraw(benchmark::State& state, bool clipping, bool full) {
  const FilledQuilt filled(state);
  if (!filled.program.ok) return;
  QuiltManager& quilt = *Glob::qmgr;
  PointManager* placed;
  if (clipping) {
    placed = quilt.blocks[5].get();
    ShowWithBlock("QScaler", quilt.blocks[5], "clipping");
  } else {
    placed = quilt.patterns[101].get();
    quilt.curpats = {quilt.patterns[101]};
    Glob::ifmgr->ShowScreen("QScaler", "Pattern");
  }
  QScaler& placement = dynamic_cast<QScaler&>(*Glob::ifmgr->GetScreen("QScaler"));
  placement.MoveClick(nullptr);
  View& view = *Glob::view;
  view.Update();
  DragBackAndForth(state, placement, TouchOn(view, *placed, clipping), 8, full, true);
}
void BM_FullRedraw_Placement(benchmark::State& state) { PlaceAndRedraw(state, false, true); }
void BM_TouchRedraw_Placement(benchmark::State& state) { PlaceAndRedraw(state, false, false); }
void BM_FullRedraw_PlacementClipBlock(benchmark::State& state) { PlaceAndRedraw(state, true, true); }
void BM_TouchRedraw_PlacementClipBlock(benchmark::State& state) { PlaceAndRedraw(state, true, false); }
BENCHMARK(BM_FullRedraw_Placement)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TouchRedraw_Placement)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullRedraw_PlacementClipBlock)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TouchRedraw_PlacementClipBlock)->Unit(benchmark::kMillisecond)->UseRealTime();

// The contour screen outlining one pattern, picked as it opens: each touch
// on the empty quilt around it outlines it again, and the View is redrawn
// as after any touch.
void ContourAndRedraw(benchmark::State& state, bool full) {
  const FilledQuilt filled(state);
  if (!filled.program.ok) return;
  QuiltManager& quilt = *Glob::qmgr;
  const PatternManagerPtr outlined = quilt.patterns[101];
  // Opened from the quilt editor, which fits the View to the quilt.
  Glob::ifmgr->ShowScreen("QEditMain");
  Settle();
  gui::widgets::ScriptedAnswers::Script("QSelectModal", "", [outlined] { Glob::qmgr->curpats = {outlined}; });
  Glob::ifmgr->ShowScreen("Contour", "Block");
  Screen& shown = *Glob::ifmgr->GetScreen("Contour");
  Settle();
  std::vector<SDL_MouseButtonEvent> touches = TouchesApart(quilt, false);
  // Half way up the empty row above each pattern.
  for (SDL_MouseButtonEvent& touch : touches) touch.y = Uint16(touch.y - Glob::view->dpi * 3);
  RedrawAfterTouches(state, shown, touches, full);
  state.counters["outlines"] = double(contour::RingCount(dynamic_cast<Contour&>(shown).hulls));
}

// The pantograph over a block about the whole quilt, its rows two waves
// of 5,000 points, the offset dragged: a touch, then each iteration a drag
// step of 8 pixels (right, then back), which moves every repeat of every
// row; the screen redraws the View itself.
void PantographDragAndRedraw(benchmark::State& state, bool full) {
  const FilledQuilt filled(state);
  if (!filled.program.ok) return;
  QuiltManager& quilt = *Glob::qmgr;
  BlockManagerPtr about = AboutTheQuilt();
  quilt.Add(about);
  quilt.Add(Wave(0, 0));
  quilt.Add(Wave(0, 0));
  Glob::ifmgr->ClearContext();
  Glob::ifmgr->ShowScreen("QEditMain");
  quilt.curblocks = {about};
  quilt.curpats = {quilt.patterns.back()};
  Glob::ifmgr->ShowScreen("Pantograph");
  Pantograph& pantograph = dynamic_cast<Pantograph&>(*Glob::ifmgr->GetScreen("Pantograph"));
  Settle();
  pantograph.OffsetClick(nullptr);
  View& view = *Glob::view;
  SDL_MouseButtonEvent touch{};
  touch.type = SDL_MOUSEBUTTONDOWN;
  touch.button = SDL_BUTTON_LEFT;
  touch.x = Uint16(view.Width() / 2);
  touch.y = Uint16(view.Height() / 2);
  DragBackAndForth(state, pantograph, touch, 8, full, false);
  state.counters["repeats"] = double(pantograph.horrepeat * pantograph.vertrepeat);
}

void BM_FullRedraw_ClipPattern(benchmark::State& state) { PickBlocksAndRedraw(state, "ClipPattern", true); }
void BM_TouchRedraw_ClipPattern(benchmark::State& state) { PickBlocksAndRedraw(state, "ClipPattern", false); }
void BM_FullRedraw_NoSewZone(benchmark::State& state) { PickBlocksAndRedraw(state, "NoSewZone", true); }
void BM_TouchRedraw_NoSewZone(benchmark::State& state) { PickBlocksAndRedraw(state, "NoSewZone", false); }
void BM_FullRedraw_ClipBlock(benchmark::State& state) { ClipPreviewAndRedraw(state, true); }
void BM_TouchRedraw_ClipBlock(benchmark::State& state) { ClipPreviewAndRedraw(state, false); }
void BM_FullRedraw_RepeatGrid(benchmark::State& state) { RepeatAndRedraw(state, true); }
void BM_TouchRedraw_RepeatGrid(benchmark::State& state) { RepeatAndRedraw(state, false); }
BENCHMARK(BM_FullRedraw_ClipPattern)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TouchRedraw_ClipPattern)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullRedraw_NoSewZone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TouchRedraw_NoSewZone)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullRedraw_ClipBlock)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TouchRedraw_ClipBlock)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_FullRedraw_Pantograph(benchmark::State& state) { PantographDragAndRedraw(state, true); }
void BM_TouchRedraw_Pantograph(benchmark::State& state) { PantographDragAndRedraw(state, false); }
BENCHMARK(BM_FullRedraw_Pantograph)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TouchRedraw_Pantograph)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_FullRedraw_Contour(benchmark::State& state) { ContourAndRedraw(state, true); }
void BM_TouchRedraw_Contour(benchmark::State& state) { ContourAndRedraw(state, false); }
BENCHMARK(BM_FullRedraw_RepeatGrid)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TouchRedraw_RepeatGrid)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullRedraw_Contour)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TouchRedraw_Contour)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {

// The freehand trainer following the needle over the quilt's whole path
// (the patterns one after another), each iteration a setting changed on
// its panel, which redraws the View.
void TrainerSettingAndRedraw(benchmark::State& state, bool full) {
  const FilledQuilt filled(state);
  if (!filled.program.ok) return;
  QuiltManager& quilt = *Glob::qmgr;
  SequenceManager& path = *quilt.seqmgr;
  float along = 0;
  for (const PatternManagerPtr& p : quilt.patterns)
    for (const entities::Point& q : (p->CalcTrans(0), p->pointstran.front().ps)) {
      if (!path.sequence.empty()) along += q.DistanceTo(path.sequence.back());
      path.sequence.push_back(SequencePoint(q, TransitionType::Continuous, false, along));
    }
  Glob::ifmgr->ShowScreen("FreeHandTrainer");
  FreeHandTrainer& trainer = dynamic_cast<FreeHandTrainer&>(*Glob::ifmgr->GetScreen("FreeHandTrainer"));
  trainer.curpos = quilt.patterns[101]->pointstran.front().ps[2500];
  trainer.OnThreadLoop();
  View& view = *Glob::view;
  float length = 1;
  for (auto _ : state) {
    if (full) view.ForgetKeptPicture();
    length = length == 1 ? 2 : 1;
    trainer.WormLengthChange(length, 0, true);
  }
}
void BM_FullRedraw_FreeHandTrainer(benchmark::State& state) { TrainerSettingAndRedraw(state, true); }
void BM_TouchRedraw_FreeHandTrainer(benchmark::State& state) { TrainerSettingAndRedraw(state, false); }
BENCHMARK(BM_FullRedraw_FreeHandTrainer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TouchRedraw_FreeHandTrainer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

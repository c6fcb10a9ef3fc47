// Redrawing a dense quilt and its stitch path on the View, fitted and zoomed
// in, and preparing a large faded background picture.
#include <benchmark/benchmark.h>

#include <cmath>

#include "DataRoot.h"
#include "app/core/Glob.h"
#include "model/QuiltManager.h"
#include "view/View.h"

using entities::Point;

namespace {

const int kPatterns = 100;
const float kCell = 5;  // inches per pattern, ten by ten

// 100 patterns on a 10 x 10 grid, each a dense meander of pointsper points,
// and the stitch path through all of them in order.
QuiltManagerPtr DenseQuilt(int pointsper) {
  QuiltManagerPtr quilt(new QuiltManager);
  SequenceManager& seq = *quilt->seqmgr;
  float distance = 0;
  for (int k = 0; k < kPatterns; ++k) {
    PatternManagerPtr p(new PatternManager);
    p->AddNewPointList();
    const Point origin((k % 10) * kCell, (k / 10) * kCell);
    seq.startpoints.push_back(unsigned(seq.sequence.size()));
    for (int i = 0; i < pointsper; ++i) {
      const float t = float(i) / pointsper;
      const Point at = origin + Point(0.5f + 4 * t, 2.5f + 2 * std::sin(t * 40));
      p->AddPoint(at);
      if (!seq.sequence.empty()) distance += seq.sequence.back().DistanceTo(at);
      seq.sequence.push_back(SequencePoint(at, TransitionType::Continuous, false, distance));
    }
    seq.sequence.back().trans = TransitionType::JumpStitch;
    seq.endpoints.push_back(unsigned(seq.sequence.size() - 1));
    p->CalcTrans(0);
    quilt->patterns.push_back(p);
  }
  seq.curdistance = distance / 3;
  return quilt;
}

void DrawQuiltAndPath(benchmark::State& state, int pointsper, float zoomto) {
  gui::core::App app;
  BenchDisplay display(state, app);
  if (!display.Ok()) return;
  {
    View view(gui::core::Rect(0, 0, 768, 682));
    Glob::qmgr = DenseQuilt(pointsper);
    view.CalcDisplay(0, 0, 10 * kCell, 10 * kCell, false, 10);
    if (zoomto > 0) view.CalcDisplayCenter(27.5f, 27.5f, zoomto, zoomto, false, 0);
    for (auto _ : state) {
      view.DrawQuilt(Color(0x005AA0FFu), true);
      view.DrawSequence(false, false, 64);
    }
    Glob::qmgr.reset();
  }
}

void BM_DrawFitted100kQuiltAndPath(benchmark::State& state) { DrawQuiltAndPath(state, 1000, 0); }
BENCHMARK(BM_DrawFitted100kQuiltAndPath)->Unit(benchmark::kMillisecond);

void BM_DrawFitted1MQuiltAndPath(benchmark::State& state) { DrawQuiltAndPath(state, 10000, 0); }
BENCHMARK(BM_DrawFitted1MQuiltAndPath)->Unit(benchmark::kMillisecond);

void BM_Draw100kQuiltAndPathZoomedTo5Inches(benchmark::State& state) { DrawQuiltAndPath(state, 1000, 5); }
BENCHMARK(BM_Draw100kQuiltAndPathZoomedTo5Inches)->Unit(benchmark::kMillisecond);

// A 1000 x 1000 picture at 250 pixels per inch: the largest allowed, 2500 x 2500.
void BM_PrepareLargestMedBackground(benchmark::State& state) {
  gui::core::App app;
  BenchDisplay display(state, app);
  if (!display.Ok()) return;
  {
    View view(gui::core::Rect(0, 0, 768, 682));
    view.dpi = 250;
    view.CalcEndAndViewpoints();
    QuiltManagerPtr quilt(new QuiltManager);
    SDL_Surface* img = gui::core::createscreensurface(1000, 1000);
    SDL_FillRect(img, nullptr, SDL_MapRGBA(img->format, 120, 80, 40, 255));
    quilt->bgimage.img.reset(img, SDL_FreeSurface);
    quilt->bgimage.transparency = "Med";
    for (auto _ : state) {
      quilt->bgimage.zoomedimg.reset();
      view.DrawQuilt(quilt, Color(0x005AA0FFu), false);
    }
  }
}
BENCHMARK(BM_PrepareLargestMedBackground)->Unit(benchmark::kMillisecond);

}  // namespace

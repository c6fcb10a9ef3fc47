// Screens that follow the needle: a pass of the free-hand trainer over a
// long stitch path, and a quarter turn of a large quilt on the re-align
// screen without its drawing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <iostream>
#include <sstream>

#include "BenchProgram.h"
#include "app/InterfaceManager.h"
#include "model/SequenceManager.h"
#include "screens/needle/FreeHandTrainer.h"

namespace {

// A wavy path of `points` stitch points 0.01 inch apart.
void FillPath(SequenceManager& path, int points) {
  path.sequence.clear();
  path.sequence.reserve(size_t(points));
  float distance = 0;
  entities::Point last(0, 0);
  for (int i = 0; i < points; ++i) {
    const entities::Point p(0.01f * i, 0.2f * std::sin(i * 0.01f));
    if (i > 0) distance += last.DistanceTo(p);
    path.sequence.push_back(SequencePoint(p, TransitionType::Continuous, false, distance));
    last = p;
  }
}

// Chasing a 5 inch worm: the needle read, the worm built again and the
// score kept, as every pass of the game does (the View is not drawn).
void BM_TrainerChasePass(benchmark::State& state) {
  BenchProgram program(state);
  if (!program.ok) return;
  FillPath(*Glob::qmgr->seqmgr, 1000000);
  Glob::ifmgr->ShowScreen("FreeHandTrainer");
  FreeHandTrainer* trainer = dynamic_cast<FreeHandTrainer*>(Glob::ifmgr->activescreen.get());
  double now = 0;
  trainer->clock = [&now]() { return now += 0.001; };
  trainer->wormlengthsw->SetValFloat(5, false, true);
  trainer->mode = FHTMode::ChaseTheWorm;
  std::ostringstream quiet;
  std::streambuf* out = std::cout.rdbuf(quiet.rdbuf());
  for (auto _ : state) {
    trainer->curpos = trainer->worm[0] + entities::Point(0, 0.1f);
    trainer->Play();
    quiet.str("");
  }
  std::cout.rdbuf(out);
  state.counters["worm"] = trainer->worm.size();
  state.counters["score"] = trainer->score;
}
BENCHMARK(BM_TrainerChasePass)->Unit(benchmark::kMicrosecond);

// 200 patterns of 1,000 points turned by 90 degrees in the toolbar's 19 steps.
void BM_QuarterTurnOfTheQuilt(benchmark::State& state) {
  BenchProgram program(state);
  if (!program.ok) return;
  QuiltManager& quilt = *Glob::qmgr;
  for (int r = 0; r < 200; ++r) {
    PatternManagerPtr p(new PatternManager);
    p->AddNewPointList();
    for (int i = 0; i < 1000; ++i) p->AddPoint(entities::Point(0.1f * i, 1.5f * r + 0.5f * std::sin(i * 0.1f)));
    p->CalcTrans(0);
    quilt.Add(p);
  }
  for (auto _ : state) {
    for (int step = 0; step < 19; ++step) quilt.RotateDegrees(-90.0f / 19);
    quilt.CalcDimensions();
  }
}
BENCHMARK(BM_QuarterTurnOfTheQuilt)->Unit(benchmark::kMillisecond);

}  // namespace

// The record screen over a large quilt: one pass of a recording with the
// View redrawn, and the search for the nearest snap point.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchProgram.h"
#include "app/InterfaceManager.h"
#include "model/QuiltManager.h"
#include "screens/needle/Record.h"
#include "view/View.h"

namespace {

// `count` patterns of `pointsper` points, rows one inch apart.
void FillQuilt(int count, int pointsper) {
  for (int r = 0; r < count; ++r) {
    PatternManagerPtr p(new PatternManager);
    p->AddNewPointList();
    for (int i = 0; i < pointsper; ++i)
      p->AddPoint(entities::Point(50.0f * i / pointsper, r + 0.4f * std::sin(i * 0.05f)));
    p->CalcTrans(0);
    Glob::qmgr->Add(p);
  }
  Glob::qmgr->curpats.clear();
}

Record* ShowRecord() {
  Glob::ifmgr->ShowScreen("Record");
  return dynamic_cast<Record*>(Glob::ifmgr->activescreen.get());
}

// Recording added from the quilt editor, so the quilt is drawn on each pass.
void BM_RecordingPassWithRedraw(benchmark::State& state) {
  BenchProgram program(state);
  if (!program.ok) return;
  FillQuilt(100, 2000);
  Glob::ifmgr->currentmode = RecordMode;
  Record* record = ShowRecord();
  Glob::ifmgr->curContext->Set("addrecorded", "1");
  record->RecordingClick(nullptr);
  record->StartClick(nullptr);
  float x = 10;
  for (auto _ : state) {
    x += 0.02f;
    record->curposx = x;
    record->curposy = 50 + 0.5f * std::sin(x);
    record->OnThreadLoop();
  }
  state.counters["samples"] = record->actpat->points[0].size();
}
BENCHMARK(BM_RecordingPassWithRedraw)->Unit(benchmark::kMillisecond);

void BM_SnapAmongManySnapPoints(benchmark::State& state) {
  BenchProgram program(state);
  if (!program.ok) return;
  FillQuilt(1430, 20);
  double snaps = 0;
  for (const PatternManagerPtr& p : Glob::qmgr->patterns) snaps += p->GetSnapPoints().size();
  Record* record = ShowRecord();
  record->snaponly = true;
  record->cursnapgridmode = SnapGridOn;
  for (auto _ : state) {
    record->curposx = 25.01f;
    record->curposy = 50.02f;
    record->Snap();
    benchmark::DoNotOptimize(record->cursnap);
  }
  state.counters["snappoints"] = snaps;
}
BENCHMARK(BM_SnapAmongManySnapPoints)->Unit(benchmark::kMicrosecond);

}  // namespace

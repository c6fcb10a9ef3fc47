// One drag event of the designer's polyline mode on a long stroke: the whole
// stroke copied and thinned again, and the pattern's stitches regenerated.
#include <benchmark/benchmark.h>

#include <cmath>

#include "entities/Stroke.h"
#include "model/ControlPoints.h"
#include "model/MultiPointManager.h"
#include "model/PatternManager.h"

namespace {

void BM_DesignerPolylineDrag(benchmark::State& state) {
  // 5,000 finger positions, a wavy stroke 50 inches long.
  PointList stroke;
  for (int i = 0; i < 5000; i++) stroke.push_back(entities::Point(i * 0.01f, 10 + 2 * std::sin(i * 0.01f)));
  PatternManager polyline;
  polyline.effecttype = "Polyline";
  polyline.effectparams["segdist"].SetDouble(0.25);
  polyline.effectparams["sharpangle"].SetDouble(135);
  for (auto _ : state) {
    polyline.epoints.assign(1, entities::ThinStroke(stroke));
    polyline.tainted = true;
    polyline.CalcTrans(0);
    benchmark::DoNotOptimize(polyline.pointstran.data());
  }
}
BENCHMARK(BM_DesignerPolylineDrag)->Unit(benchmark::kMillisecond);

}  // namespace

// One drag event of each element gesture on a selection of 100,000 stitches
// (a wavy plain pattern 500 inches long), redraw excluded.
namespace {

struct Selection {
  Selection() {
    pattern.reset(new PatternManager);
    pattern->AddNewPointList();
    for (int i = 0; i < 100000; i++) pattern->AddPoint(i * 0.005f, 10 + 2 * std::sin(i * 0.01f));
    pattern->CalcTrans(0);
    quilt.Add(pattern);
  }
  MultiPointManager quilt;
  PatternManagerPtr pattern;
};

void BM_DesignerMoveDrag(benchmark::State& state) {
  Selection s;
  for (auto _ : state) s.quilt.ModCurOffset(0.01f, 0.01f, true);
}
BENCHMARK(BM_DesignerMoveDrag)->Unit(benchmark::kMillisecond);

void BM_DesignerResizeDrag(benchmark::State& state) {
  Selection s;
  float right = s.quilt.GetMaxXCur();
  for (auto _ : state) {
    right += 0.01f;
    FitSelectionToBox(s.quilt, s.quilt.GetMinXCur(), s.quilt.GetMinYCur(), right, s.quilt.GetMaxYCur());
  }
}
BENCHMARK(BM_DesignerResizeDrag)->Unit(benchmark::kMillisecond);

void BM_DesignerRotateDrag(benchmark::State& state) {
  Selection s;
  for (auto _ : state) s.quilt.ModCurRotationRadians(float(M_PI / 180), entities::Point(25, 10), true);
}
BENCHMARK(BM_DesignerRotateDrag)->Unit(benchmark::kMillisecond);

// A bend taking the half of the stitches on the grabbed corner's side.
void BM_DesignerBendDrag(benchmark::State& state) {
  Selection s;
  std::vector<ControlPoints> taken;
  for (unsigned b = 50000; b < 100000; b++) AddControlPoint(taken, s.pattern.get(), 0, b, 10 - b * 0.0001f);
  float drag = 0;
  for (auto _ : state) {
    drag += 0.001f;
    if (!DragControlPoints(taken, entities::Point(drag, drag), 10)) state.SkipWithError("the bake changed the lists");
  }
}
BENCHMARK(BM_DesignerBendDrag)->Unit(benchmark::kMillisecond);

}  // namespace

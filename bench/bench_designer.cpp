// One drag event of the designer's polyline mode on a long stroke: the whole
// stroke copied and thinned again, and the pattern's stitches regenerated.
#include <benchmark/benchmark.h>

#include <cmath>

#include "entities/Stroke.h"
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

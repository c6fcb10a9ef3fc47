// Exporting a pattern of 100,000 points as a DXF drawing: building the text
// and writing it safely to disk. Goal: under 100 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/DxfDrawing.h"
#include "mrlib/safefile.h"
#include "TempRoot.h"

namespace {

const int kLists = 100;
const int kPointsPerList = 1000;

std::vector<PointList> Waves() {
  std::vector<PointList> lists(kLists);
  for (int i = 0; i < kLists; ++i)
    for (int k = 0; k < kPointsPerList; ++k)
      lists[i].ps.push_back(entities::Point(0.01f * k, i + 0.3f * std::sin(0.05f * k)));
  return lists;
}

void BM_DxfExport100kPoints(benchmark::State& state) {
  const std::vector<PointList> lists = Waves();
  const std::string header(600, 'h');
  testsupport::TempFolder folder("dxfexport");
  const std::string path = folder.path + "/Waves.dxf";
  for (auto _ : state) {
    if (mrlib::writefilesafely(path, DxfDrawing(header, lists)) != 0) state.SkipWithError("write failed");
  }
}
BENCHMARK(BM_DxfExport100kPoints)->Unit(benchmark::kMillisecond);

}  // namespace

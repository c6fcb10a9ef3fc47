/*
 * Times loading, transforming and saving a quilt of 200 zigzag patterns of 1,000 points each. Each
 * benchmark builds a QuiltOnDisk, which fills its quilt and writes it to a new temporary folder
 * before timing starts, and removes that folder when the benchmark returns. Items processed count
 * every point of every pattern once per iteration.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "QuietStdout.h"
#include "model/QuiltManager.h"

namespace {

const unsigned Patterns = 200;
const unsigned PointsPerPattern = 1000;

// A zigzag run, sharp enough that saving keeps every point.
PatternManagerPtr Zigzag(unsigned index) {
  PatternManagerPtr pattern(new PatternManager);
  pattern->AddNewPointList();
  for (unsigned i = 0; i < PointsPerPattern; i++)
    pattern->AddPoint(i * 0.05f, (i % 2) * 0.1f);
  // Lays patterns out 20 per row, 60 apart across and 2 apart up; index 45 goes to (300, 4), and
  // each run spans 49.95 across, so neighbours never overlap.
  pattern->SetOffset(float(index % 20) * 60, float(index / 20) * 2, false);
  return pattern;
}

// A quilt of 200 patterns and 200,000 points saved in a throw-away folder.
class QuiltOnDisk {
 public:
  QuiltOnDisk() {
    // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array.
    char pattern[] = "/tmp/marlo-bench-XXXXXX";
    folder = mkdtemp(pattern);
    const QuietStdout quiet;
    for (unsigned i = 0; i < Patterns; i++) quilt.Add(Zigzag(i));
    quilt.WriteFile(File());
  }
  ~QuiltOnDisk() { std::filesystem::remove_all(folder); }
  std::string File() const { return folder + "/Bench.vlq"; }

  QuiltManager quilt;

 private:
  std::string folder;
};

void BM_QuiltLoad(benchmark::State& state) {
  QuiltOnDisk disk;
  QuiltManager loaded;
  const QuietStdout quiet;
  for (auto _ : state) benchmark::DoNotOptimize(loaded.LoadFile(disk.File()));
  state.SetItemsProcessed(state.iterations() * Patterns * PointsPerPattern);
}
BENCHMARK(BM_QuiltLoad)->Unit(benchmark::kMillisecond);

void BM_QuiltTransform(benchmark::State& state) {
  QuiltOnDisk disk;
  const QuietStdout quiet;
  // Makes all 200 patterns current before the loop's offset and rotation calls.
  disk.quilt.curpats = disk.quilt.patterns;
  for (auto _ : state) {
    disk.quilt.ModCurOffset(0.5f, 0.25f, false);
    disk.quilt.ModCurRotationDegrees(3, disk.quilt.center, true);
  }
  state.SetItemsProcessed(state.iterations() * Patterns * PointsPerPattern);
}
BENCHMARK(BM_QuiltTransform)->Unit(benchmark::kMillisecond);

void BM_QuiltSave(benchmark::State& state) {
  QuiltOnDisk disk;
  const QuietStdout quiet;
  for (auto _ : state) benchmark::DoNotOptimize(disk.quilt.WriteFile(disk.File()));
  state.SetItemsProcessed(state.iterations() * Patterns * PointsPerPattern);
}
BENCHMARK(BM_QuiltSave)->Unit(benchmark::kMillisecond);

}  // namespace

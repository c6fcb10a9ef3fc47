// Loading DXF drawings of 20,000 separate LINE entities: reading, joining end
// to end, trimming, scaling and centring.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "mrlib/Dxf.h"

namespace {

const int kOutlines = 4;
const int kSegmentsPerOutline = 5000;

struct Segment {
  double x1, y1, x2, y2;
};

// Four wavy rings, each cut into segments that are written in a shuffled
// order, every other one drawn backwards, so the reader cannot simply grow
// one path line after line.
std::vector<Segment> ShuffledRings() {
  std::vector<Segment> segments;
  for (int ring = 0; ring < kOutlines; ++ring) {
    auto point = [&](int k, double& x, double& y) {
      const double a = 2 * M_PI * (k % kSegmentsPerOutline) / kSegmentsPerOutline;
      const double r = 10 + std::sin(40 * a);
      x = ring * 30 + r * std::cos(a);
      y = r * std::sin(a);
    };
    for (int k = 0; k < kSegmentsPerOutline; ++k) {
      Segment s;
      point(k, s.x1, s.y1);
      point(k + 1, s.x2, s.y2);
      if (k % 2) {
        std::swap(s.x1, s.x2);
        std::swap(s.y1, s.y2);
      }
      segments.push_back(s);
    }
  }
  std::shuffle(segments.begin(), segments.end(), std::mt19937(7));
  return segments;
}

// 20,000 spokes from the centre of a circle: every segment meets every other
// at one point, the hardest case for finding matching ends.
std::vector<Segment> Spokes() {
  std::vector<Segment> segments;
  const int count = kOutlines * kSegmentsPerOutline;
  for (int k = 0; k < count; ++k) {
    const double a = 2 * M_PI * k / count;
    segments.push_back({0, 0, 10 * std::cos(a), 10 * std::sin(a)});
  }
  return segments;
}

std::string WriteDrawing(const std::string& dir, const std::vector<Segment>& segments) {
  const std::string path = dir + "/drawing.dxf";
  FILE* out = fopen(path.c_str(), "w");
  fprintf(out, "0\nSECTION\n2\nENTITIES\n");
  for (const Segment& s : segments)
    fprintf(out, "0\nLINE\n8\n0\n10\n%.17g\n20\n%.17g\n30\n0.0\n11\n%.17g\n21\n%.17g\n31\n0.0\n",
            s.x1, s.y1, s.x2, s.y2);
  fprintf(out, "0\nENDSEC\n0\nEOF\n");
  fclose(out);
  return path;
}

void BM_DxfLoad(benchmark::State& state, std::vector<Segment> (*drawing)(), size_t paths) {
  char pattern[] = "/tmp/benchdxf.XXXXXX";
  const std::string dir = mkdtemp(pattern);
  const std::string path = WriteDrawing(dir, drawing());
  for (auto _ : state) {
    mrlib::Dxf dxf;
    if (dxf.Parse(path) != 0 || dxf.plines.size() != paths) {
      state.SkipWithError("the drawing did not join as expected");
      break;
    }
    benchmark::DoNotOptimize(dxf.plines.data());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK_CAPTURE(BM_DxfLoad, TwentyThousandLinesIntoFourRings, ShuffledRings, kOutlines)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DxfLoad, TwentyThousandSpokes, Spokes, 1)->Unit(benchmark::kMillisecond);

}  // namespace

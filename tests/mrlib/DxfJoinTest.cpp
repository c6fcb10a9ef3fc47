#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "mrlib/Dxf.h"

// The reader finds joinable paths through an index of their ends. These tests
// hold it to the plain reading of the joining rules: each segment offered to
// every path in order, each pass comparing every pair of paths.
namespace {

using mrlib::Dxf;
using P = Dxf::DxfPoint;

struct PlainJoiner {
  std::vector<Dxf::DxfPolyLine> plines, pending;

  void AddLine(const Dxf::DxfLine& line) {
    if (line.linetype != "CONTINUOUS") {
      pending.emplace_back();
      pending.back().AddDxfLine(line);
      return;
    }
    if (plines.empty()) plines.emplace_back();
    for (Dxf::DxfPolyLine& path : plines)
      if (path.AddDxfLine(line)) return;
    plines.emplace_back();
    plines.back().AddDxfLine(line);
  }

  void Join() {
    double slack = 1e-7;
    int idle = 0;
    for (int i = 1; (plines.size() > 1 || pending.size() > 1) && i <= 9999; ++i) {
      bool changed = false;
      for (size_t l = 0; l + 1 < plines.size(); ++l) {
        for (size_t b = l + 1; b < plines.size();) {
          if (!plines[l].CanCombine(plines[b], slack)) {
            ++b;
            continue;
          }
          changed = true;
          plines[l].Combine(plines[b], slack);
          plines.erase(plines.begin() + b);
        }
      }
      if (changed) {
        idle = 0;
      } else {
        ++idle;
        slack *= 2;
        if (idle > 5 && !pending.empty()) {
          plines.push_back(pending.front());
          pending.erase(pending.begin());
          idle = 0;
          slack = 1e-7;
        }
      }
      if (slack > 0.25) break;
    }
  }
};

// Lattice points with a per-use offset drawn from a few sizes around the
// tolerances: exact, within 1e-7, just beyond it, mid-way in the doubling
// range, and beyond the widest slack.
class Scene {
 public:
  Scene(unsigned seed, double origin) : random(seed), origin(origin) {}

  P Node(int i, int j) {
    static const double offsets[] = {0, 0, 0, 4e-8, 3e-7, 1e-3, 0.05, 0.3};
    std::uniform_int_distribution<int> pick(0, 7);
    std::uniform_real_distribution<double> sign(-1, 1);
    return P(origin + i + offsets[pick(random)] * sign(random), origin + j + offsets[pick(random)] * sign(random));
  }

  Dxf::DxfLine RandomLine() {
    std::uniform_int_distribution<int> cell(0, 9), step(-1, 1), kind(0, 19);
    const int i = cell(random), j = cell(random);
    Dxf::DxfLine line;
    line.v[0] = Node(i, j);
    line.v[1] = Node(i + step(random), j + step(random));  // sometimes a point
    const int k = kind(random);
    line.linetype = k == 0 ? "DASH" : (k == 1 ? "DOT" : "CONTINUOUS");
    return line;
  }

  // A path that arrives whole, as an arc or polyline does.
  Dxf::DxfPolyLine RandomPath() {
    std::uniform_int_distribution<int> cell(0, 9), length(0, 4);
    Dxf::DxfPolyLine path;
    int i = cell(random), j = cell(random);
    for (int n = length(random); n > 0; --n) path.AddPoint(Node(i++, j));
    return path;
  }

  std::mt19937 random;

 private:
  double origin;
};

std::vector<std::vector<double>> Coords(const std::vector<Dxf::DxfPolyLine>& paths) {
  std::vector<std::vector<double>> coords;
  for (const Dxf::DxfPolyLine& path : paths) {
    coords.push_back({});
    for (const P& p : path.ps) coords.back().insert(coords.back().end(), {p[0], p[1], p[2]});
  }
  return coords;
}

TEST(DxfJoin, IndexedJoiningMatchesThePlainRules) {
  for (double origin : {0.0, -3.5e6}) {
    for (unsigned seed = 1; seed <= 25; ++seed) {
      Scene scene(seed, origin);
      Dxf dxf;
      PlainJoiner plain;
      std::uniform_int_distribution<int> what(0, 29);
      for (int n = 0; n < 300; ++n) {
        if (what(scene.random) == 0) {
          const Dxf::DxfPolyLine path = scene.RandomPath();  // may be empty
          dxf.plines.push_back(path);
          plain.plines.push_back(path);
        } else {
          const Dxf::DxfLine line = scene.RandomLine();
          dxf.AddLine(line);
          plain.AddLine(line);
        }
      }
      ASSERT_EQ(Coords(dxf.plines), Coords(plain.plines)) << "read, seed " << seed;
      ASSERT_EQ(Coords(dxf.combinelastlines), Coords(plain.pending)) << "read, seed " << seed;

      testing::internal::CaptureStdout();
      dxf.JoinPaths();
      testing::internal::GetCapturedStdout();
      plain.Join();
      ASSERT_EQ(Coords(dxf.plines), Coords(plain.plines)) << "joined, seed " << seed;
      ASSERT_EQ(Coords(dxf.combinelastlines), Coords(plain.pending)) << "joined, seed " << seed;
    }
  }
}

}  // namespace

#pragma once
// Library files for screen tests, written by the model's own writers.

#include <cmath>
#include <string>

#include "model/BlockManager.h"
#include "model/PatternManager.h"
#include "model/QuiltManager.h"

namespace testsupport {

// A wavy line of `points` points, so thinning has something to drop.
template <typename Manager>
Manager* NewWave(const std::string& name, int points = 50) {
  Manager* manager = new Manager;
  manager->SetName(name);
  for (int i = 0; i < points; ++i) manager->AddPoint(0.05f * i, 0.3f * std::sin(0.01f * i) + 0.0001f * (i % 3));
  return manager;
}

inline PatternManager* NewPattern(const std::string& name, int points = 50) {
  return NewWave<PatternManager>(name, points);
}
inline BlockManager* NewBlock(const std::string& name) { return NewWave<BlockManager>(name); }

inline void WritePattern(const std::string& path, const std::string& name = "p", int points = 50) {
  PatternManager* pattern = NewPattern(name, points);
  pattern->WriteFile(path);
  delete pattern;
}

inline void WriteQuilt(const std::string& path, const std::string& name, bool wip) {
  QuiltManager quilt;
  quilt.SetName(name);
  quilt.Add(NewPattern("in " + name));
  quilt.Add(NewBlock("block of " + name));
  quilt.wip = wip;
  quilt.WriteFile(path);
}

}  // namespace testsupport

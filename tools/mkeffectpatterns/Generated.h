#pragma once
// A pattern drawn by one of the program's own generators, with one set of
// parameters that serves them all, for the tools that write sample libraries.
#include <string>
#include <utility>

#include "model/PatternManager.h"

namespace samples {

// `effect` names the generator ("Spiral", "Arc3Point", ...).
inline void Generate(PatternManager& pattern, const std::string& effect) {
  pattern.effecttype = effect;
  // The arc and the polyline follow three control points; the others draw
  // from their own defaults.
  PointList controls;
  for (entities::Point p : {entities::Point(-4, -4), entities::Point(0, 2), entities::Point(4, -4)})
    controls.push_back(p);
  pattern.epoints.assign(1, controls);
  // Each generator reads its own parameters.
  typedef PointEffects::EffectParam Param;
  const std::pair<const char*, Param> params[] = {
      {"segdist", Param(1.0)},        {"sharpangle", Param(135.0)},  {"left", Param(-4.0)},
      {"top", Param(4.0)},            {"right", Param(4.0)},         {"bottom", Param(-4.0)},
      {"starpoints", Param(7)},       {"rotations", Param(3)},       {"lines", Param(20)},
      {"type", Param(std::string("Full"))}, {"innerspiralsize", Param(0.5)}, {"spiralsize", Param(4.0)},
      {"numofspirals", Param(5.0)},   {"size", Param(5.0)},          {"number", Param(10)},
      {"bottomcurved", Param(1)},     {"leftcurved", Param(1)},
  };
  for (const auto& param : params) pattern.effectparams[param.first] = param.second;
  pattern.SetTainted();
  pattern.CalcTrans(0);
}

}  // namespace samples

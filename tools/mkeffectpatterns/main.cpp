// Writes the computer-art sample catalog: one pattern file per sample the
// library browser offers, named after the sample and drawn by the program's
// own generators, so each thumbnail shows what picking it makes.
//   mkeffectpatterns data/effectpatterns
#include <cstdio>
#include <string>
#include <utility>

#include "model/PatternManager.h"

namespace {

struct Sample {
  const char* name;
  const char* effect;  // the generator that draws its thumbnail
};

// The six generated kinds, then the samples that open a computer-art screen.
const Sample kSamples[] = {
    {"Spiral", "Spiral"},         {"Double Spiral", "DoubleSpiral"}, {"Arc", "Arc3Point"},
    {"Baptist Fan", "BaptistFan"}, {"Polyline", "Polyline"},          {"Rays", "Rays"},
    {"Spirograph", "Star"},       {"Fancy Star", "Star"},            {"Warped Mesh", "Rect"},
    {"Pointy Spiral", "Spiral"},
};

int Write(const std::string& folder, const Sample& sample) {
  PatternManager pattern;
  pattern.effecttype = sample.effect;
  // The arc and the polyline follow three control points; the others draw
  // from their own defaults.
  PointList controls;
  for (entities::Point p : {entities::Point(-4, -4), entities::Point(0, 2), entities::Point(4, -4)})
    controls.push_back(p);
  pattern.epoints.assign(1, controls);
  // One set of parameters serves every generator; each reads its own.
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
  const std::string path = folder + "/" + sample.name + ".vlp";
  if (pattern.WriteFile(path) != 0) {
    fprintf(stderr, "mkeffectpatterns: cannot write %s\n", path.c_str());
    return 1;
  }
  printf("%s\n", path.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  int failed = 0;
  for (const Sample& sample : kSamples) failed |= Write(argv[1], sample);
  return failed;
}

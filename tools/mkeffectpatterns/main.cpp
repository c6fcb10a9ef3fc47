// Writes the computer-art sample catalog: one pattern file per sample the
// library browser offers, named after the sample and drawn by the program's
// own generators, so each thumbnail shows what picking it makes.
//   mkeffectpatterns data/effectpatterns
#include <cstdio>
#include <string>

#include "Generated.h"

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
  samples::Generate(pattern, sample.effect);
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

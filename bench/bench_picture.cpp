#include <benchmark/benchmark.h>

#include "BenchProgram.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/SettingsWidget.h"
#include "screens/generators/PicturePattern.h"

namespace {

// A 2,000 x 2,000 picture with a dark disc on white, traced in mode Up at
// the screen's line count and resolution (`range(0)` 1: edge filter on);
// `range(1)` lines at resolution `range(2)`.
void BM_PictureTrace(benchmark::State& state) {
  BenchProgram program(state);
  if (!program.ok) return;
  PicturePattern* screen = dynamic_cast<PicturePattern*>(Glob::ifmgr->GetScreen("PicturePattern").get());
  SDL_Surface* picture =
      SDL_CreateRGBSurface(SDL_SWSURFACE, 2000, 2000, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000);
  for (int y = 0; y < 2000; ++y)
    for (int x = 0; x < 2000; ++x) {
      const int dx = x - 1000, dy = y - 1000;
      const Uint8 v = dx * dx + dy * dy < 600 * 600 ? 30 : 230;
      sdl::putpixel(picture, x, y, SDL_MapRGBA(picture->format, v, v, v, 255));
    }
  screen->imgsurf.reset(picture, SDL_FreeSurface);
  screen->directionsw->SetValString("Up", false, false);
  screen->filtersw->SetValString(state.range(0) ? "On" : "Off", false, false);
  screen->sizesw->SetVal(int(state.range(1)), false, false);
  screen->resolutionsw->SetVal(float(state.range(2)), false, false);
  for (auto _ : state) screen->GeneratePicturePattern();
  state.counters["points"] = double(screen->newpat ? screen->newpat->NumOfPoints() : 0);
}
BENCHMARK(BM_PictureTrace)->Args({0, 50, 2})->Args({1, 50, 2})->Args({0, 500, 100})->Unit(benchmark::kMillisecond);

}  // namespace

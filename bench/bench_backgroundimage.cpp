// The picture under the quilt: placement steps on the placement screen, and
// the memory left behind by importing photos from a USB drive.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchProgram.h"
#include "QuietStdout.h"
#include "UsbDrive.h"
#include "app/InterfaceManager.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "screens/transfer/ManageBackgroundImage.h"
#include "screens/transfer/USBLoadImage.h"

namespace {

// The picture's side in pixels: at scale 1000 and 10 pixels per inch it is
// drawn at its own size, the largest the View prepares.
const int kPictureSide = 2500;

// A photo-like picture without alpha, as a camera's JPEG decodes.
sdl::SurfacePtr Photo(int width, int height) {
  SDL_Surface* photo = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0);
  for (int y = 0; y < height; ++y) {
    Uint8* row = static_cast<Uint8*>(photo->pixels) + y * photo->pitch;
    for (int x = 0; x < width * 3; ++x) row[x] = Uint8(x ^ y);
  }
  return sdl::SurfacePtr(photo, SDL_FreeSurface);
}

// Runs `measure` inside a run of the placement screen over a quilt whose
// picture is placed at scale 1000, "Med", on a View at 10 pixels per inch.
template <class Measure>
void OnThePlacementScreen(benchmark::State& state, Measure measure) {
  BenchProgram program(state);
  if (!program.ok) return;
  const QuietStdout quiet;
  Glob::view->dpi = 10;
  Glob::view->CalcEndAndViewpoints();
  QuiltManager::BGImage& picture = Glob::qmgr->bgimage;
  picture.img = Photo(kPictureSide, kPictureSide);
  picture.scale = 1000;
  picture.transparency = "Med";
  picture.center = entities::Point(38, 34);
  auto* screen = dynamic_cast<ManageBackgroundImage*>(Glob::ifmgr->GetScreen("ManageBackgroundImage").get());
  gui::widgets::ScriptedAnswers::Script("ManageBackgroundImage", "", [&] {
    measure(*screen);
    screen->FinishedClick(nullptr);
  });
  Glob::ifmgr->RunModal("ManageBackgroundImage", nullptr, {});
}

// One scale step: the picture scaled again to 2,500 px square, faded and the
// View redrawn over it.
void BM_BackgroundScaleStep(benchmark::State& state) {
  OnThePlacementScreen(state, [&](ManageBackgroundImage& screen) {
    float scale = 1000;
    for (auto _ : state) {
      const float next = scale == 1000 ? 995 : 1000;
      screen.ScaleChange(next, scale, true);
      scale = next;
    }
  });
}
BENCHMARK(BM_BackgroundScaleStep)->Unit(benchmark::kMillisecond);

// One step of a Move drag: the prepared picture only moves.
void BM_BackgroundDragStep(benchmark::State& state) {
  OnThePlacementScreen(state, [&](ManageBackgroundImage& screen) {
    screen.MoveClick(nullptr);
    SDL_MouseButtonEvent down = {};
    down.x = down.y = 300;
    screen.mouseDown = true;
    screen.OnMouseButtonDown(&down);
    SDL_MouseMotionEvent motion = {};
    motion.y = 300;
    int step = 0;
    for (auto _ : state) {
      motion.x = Uint16(300 + (++step % 2) * 10);
      screen.OnMouseMotion(&motion);
    }
  });
}
BENCHMARK(BM_BackgroundDragStep)->Unit(benchmark::kMillisecond);

// The resident size of the process in kilobytes.
long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long kilobytes = 0;
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> kilobytes;
      break;
    }
    status.ignore(1 << 16, '\n');
  }
  return kilobytes;
}

// The import of 20 photos of 12 MP, each test-decoded on the way: the
// process's growth in resident memory is the figure ("grown_MB").
void BM_ImportPhotosMemory(benchmark::State& state) {
  BenchProgram program(state);
  if (!program.ok) return;
  const testsupport::TempRoot& root = program.Root();
  testsupport::UsbDriveStandIn drive;
  testsupport::ScopedFreeSpace space(100000);
  std::filesystem::create_directories(drive.Path("images"));
  const std::string first = drive.Path("images/photo0.jpg");
  if (std::system(("convert -size 4000x3000 gradient:red-blue -quality 90 '" + first + "'").c_str()) != 0) {
    state.SkipWithError("ImageMagick could not make the photo");
    return;
  }
  for (int i = 1; i < 20; ++i)
    std::filesystem::copy_file(first, drive.Path("images/photo" + std::to_string(i) + ".jpg"));
  Glob::ifmgr->ShowScreen("MainMenu");
  auto* screen = dynamic_cast<USBLoadImage*>(Glob::ifmgr->GetScreen("USBLoadImage").get());
  const QuietStdout quiet;
  long grown = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(root.Path("userdata/images"));
    drive.mounted = true;
    const long before = ResidentKilobytes();
    screen->OnShow(false);
    for (int i = 0; i < 5 && screen->usbloadmode != USBLoadImage::Unmount; ++i) screen->OnThreadLoop();
    grown = ResidentKilobytes() - before;
  }
  state.counters["grown_MB"] = double(grown) / 1024;
}
BENCHMARK(BM_ImportPhotosMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

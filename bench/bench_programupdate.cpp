// Applying a program update of 50 MB from the USB drive: the update screen's
// whole work step (copy off the drive, decipher, list, unpack beside the
// program, move in, help pages to the drive).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "AppFixture.h"
#include "DataRoot.h"
#include "UsbDrive.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "mrlib/Crypt.h"
#include "screens/transfer/ProgramUpdate.h"

namespace {

const int kFiles = 5;
const size_t kFileBytes = 10 << 20;

// A package of incompressible files, enciphered as the update key does.
void WritePackage(const testsupport::UsbDriveStandIn& drive) {
  const testsupport::TempFolder content("bench-pkg");
  std::mt19937 random(7);
  for (int f = 0; f < kFiles; ++f) {
    std::filesystem::create_directories(content.path + "/lib");
    std::ofstream out(content.path + "/lib/part" + std::to_string(f), std::ios::binary);
    std::string bytes(kFileBytes, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    out << bytes;
  }
  const std::string package = drive.Path("vl.update.tar");
  if (std::system(("tar -C '" + content.path + "' -cf '" + package + "' lib").c_str()) != 0) return;
  mrlib::Crypt(mrlib::DefaultProgramUpdateKey).encryptfile(package, 0, "", true);
}

void BM_ApplyEncipheredUpdate(benchmark::State& state) {
  gui::core::App app;
  BenchDisplay display(state, app);
  if (!display.Ok()) return;
  const testsupport::TempRoot& root = display.Root();
  testsupport::StartApp(root);
  testsupport::StartView();
  testsupport::UsbDriveStandIn drive;
  WritePackage(drive);
  ProgramUpdate* screen = dynamic_cast<ProgramUpdate*>(Glob::ifmgr->GetScreen("ProgramUpdate").get());
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(root.Path("lib"));
    drive.mounted = true;
    screen->OnShow(false);
    screen->OnThreadLoop();  // finds the drive
    state.ResumeTiming();
    screen->OnThreadLoop();  // the whole update
    state.PauseTiming();
    if (!screen->loaded) state.SkipWithError("the update was not installed");
    screen->OnHide(true);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * kFiles * kFileBytes);
  testsupport::StopApp();
}
BENCHMARK(BM_ApplyEncipheredUpdate)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

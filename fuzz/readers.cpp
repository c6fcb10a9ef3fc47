#include "readers.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Translation.h"
#include "app/core/ConfigStore.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/HelpScrollWindow.h"
#include "model/BlockManager.h"
#include "model/ForeignPatterns.h"
#include "model/PatternManager.h"
#include "model/PointManager.h"
#include "model/QuiltManager.h"
#include "model/SequenceManager.h"
#include "mrlib/Crypt.h"
#include "mrlib/Dxf.h"
#include "mrlib/StagedInstall.h"
#include "mrlib/process.h"

namespace fuzzreaders {

namespace {

std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// A program root of its own for the whole process (MARLO_ROOT), removed at
// its end; readers that take files find their input in it. Never destroyed:
// the removal at exit still needs the name.
const std::string& Root() {
  static const std::string* root = [] {
    char pattern[] = "/tmp/marlo-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) abort();
    const std::string made = std::string(pattern) + "/";
    setenv("MARLO_ROOT", made.c_str(), 1);
    std::filesystem::create_directories(made + "conf");
    std::filesystem::create_directories(made + "data/translations");
    std::filesystem::copy_file(std::string(MARLO_SOURCE_DIR) + "/data/conf/stitch.conf.bak",
                               made + "conf/stitch.conf.bak");
    atexit([] { std::filesystem::remove_all(Root()); });
    return new std::string(made);
  }();
  return *root;
}

std::string WriteInput(const std::string& relative, const uint8_t* data, size_t size) {
  const std::string path = Root() + relative;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), size);
  return path;
}

// Pattern streams as they arrive in pattern and quilt files: read, and when
// the reader accepts the bytes, transform and write the pattern again.
void PatternStream(const uint8_t* data, size_t size) {
  std::stringstream in(Text(data, size));
  PointManager pm(PointManagerType::PatternManager);
  if (pm.ReadStream(in) == 0) {
    pm.CalcTrans(0);
    std::stringstream out;
    pm.WriteStreamV2(out);
  }
}

// Placement streams: the first byte chooses the version, the rest is read.
void PlacementStream(const uint8_t* data, size_t size) {
  if (size < 1) return;
  std::stringstream in(Text(data + 1, size - 1));
  PatternManager pm;
  pm.AddPoint(0, 0);
  pm.AddPoint(1, 1);
  pm.SetVersion(data[0] % 2 + 1);
  if (pm.ReadStreamExtended(in) == 0) pm.CalcTrans(0);
}

// Block records of quilt files: read, then ask the block what its users ask.
void BlockRecord(const uint8_t* data, size_t size) {
  std::stringstream in(Text(data, size));
  BlockManager block;
  if (block.ReadStreamForQuilt(in) == 0) {
    block.GetSnapPoints();
    PatternManager probe;
    probe.AddPoint(0, 0);
    probe.AddPoint(1, 1);
    probe.CalcTrans(0);
    block.PercentInside(&probe);
    std::stringstream out;
    block.WriteStreamForQuilt(out);
  }
}

// Quilt files as they arrive from other machines: load, and when the loader
// accepts the bytes, generate the stitch path, walk it and save the quilt.
void QuiltFile(const uint8_t* data, size_t size) {
  const std::string input = WriteInput("input.vlq", data, size);
  Glob::qmgr.reset(new QuiltManager);
  QuiltManager& quilt = *Glob::qmgr;
  if (quilt.LoadFile(input) == 0) {
    SequenceManager& order = *quilt.seqmgr;
    order.GenerateSequence();
    const float length = order.sequence.empty() ? 0 : order.sequence.back().distance;
    order.PointAtDistance(length / 3);
    order.AngleChange(length / 2, 1, 10);
    order.NextDwellPoint(order.curdistance);
    quilt.WriteFile(Root() + "output.vlq");
  }
  Glob::qmgr.reset();
}

// Sequence streams at the end of quilt files: read, then write the order again.
void SequenceStream(const uint8_t* data, size_t size) {
  std::stringstream in(Text(data, size));
  SequenceManager order;
  order.ReadStream(in);
  if (order.current >= order.patinames.size() || order.patinames.size() != order.pattranstype.size())
    __builtin_trap();
  std::stringstream out;
  order.WriteStream(out);
}

// DXF drawings from a USB drive: parse (which joins, cleans, scales and
// centres the paths), then scale the pattern path as the import does.
void DxfDrawing(const uint8_t* data, size_t size) {
  mrlib::Dxf dxf;
  if (dxf.Parse(WriteInput("drawing.dxf", data, size)) != 0 || dxf.plines.empty()) return;
  mrlib::Dxf::DxfPolyLine& first = dxf.plines.front();
  first.Scale(first.GetWidth() > 0 ? 10 / first.GetWidth() : 1);
}

// The foreign pattern formats, read into a pattern that is then written as
// the import saves it.
void SavePattern(PatternManager& pattern) {
  pattern.CalcTrans(0);
  std::stringstream out;
  pattern.WriteStreamV2(out);
}

void IgnoreStatus(const std::string&) {}

void DxfPattern(const uint8_t* data, size_t size) {
  PatternManager pattern;
  if (foreignpatterns::ReadDxf(WriteInput("pattern.dxf", data, size), "pattern.dxf", pattern, IgnoreStatus))
    SavePattern(pattern);
}

void RxPattern(const uint8_t* data, size_t size) {
  PatternManager pattern;
  FILE* copy = fopen((Root() + "copy.rxp").c_str(), "w");
  if (foreignpatterns::ReadRx(WriteInput("pattern.rxp", data, size), "pattern.rxp", copy, pattern, IgnoreStatus))
    SavePattern(pattern);
  if (copy) fclose(copy);
}

void SsdPattern(const uint8_t* data, size_t size) {
  PatternManager pattern;
  if (foreignpatterns::ReadSsd(WriteInput("pattern.ssd", data, size), "pattern.ssd", pattern, IgnoreStatus))
    SavePattern(pattern);
}

// Update and archive packages: the marker decides whether there is extra
// data; the body is deciphered to the file beside the package, then read
// again as text.
void Package(const uint8_t* data, size_t size) {
  const std::string package = WriteInput("package.vle", data, size);
  mrlib::Crypt crypt(mrlib::DefaultProgramUpdateKey);
  std::string extradata;
  crypt.decryptfile(package, -1, &extradata, false);
  crypt.decryptextradatatostr(package);
  crypt.decryptfiletostr(package, -1, &extradata);
  std::filesystem::remove(Root() + "package");
}

// The configuration of the machine slot in use: loaded, read as the
// program reads it, changed and written back.
void Configuration(const uint8_t* data, size_t size) {
  Root();
  std::ofstream(Root() + "conf/sysno") << "1\n";
  std::filesystem::remove(Root() + "conf/stitch.conf");
  WriteInput("conf/stitch1.conf", data, size);
  ConfigStore store;
  store.LoadConfig();
  store.ReadFloat("Xres");
  store.ReadStr("language", "");
  store.SetInt("fuzzcount", store.ReadInt("fuzzcount") + 1);
  store.WriteConfig();
}

// A translation table: loaded, then asked for a text it may hold.
void Translations(const uint8_t* data, size_t size) {
  WriteInput("data/translations/Fuzz", data, size);
  LoadTranslationTable("Fuzz");
  _T("Main Menu");
  TranslationTable.clear();
}

// A library archive from the USB drive as the reload takes it: listed and
// its member names judged, all in-process (unpacking is tar's, and the
// tests' business).
void LibraryArchive(const uint8_t* data, size_t size) {
  mrlib::StagedInstall install(Root() + ".reload");
  std::string problem;
  install.List(WriteInput("patterns.tar.gz", data, size), &problem);
}

// A display (headless) with the program data around it, made once: help pages
// are drawn with the program's fonts and button images, and name pictures
// relative to the program root.
void OpenDisplay() {
  static gui::core::App* app = nullptr;
  if (app) return;
  if (mrlib::runprocess({"bash", std::string(MARLO_SOURCE_DIR) + "/scripts/install-data.sh", Root()}).status != 0 ||
      chdir(Root().c_str()) != 0)
    abort();
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  app = new gui::core::App;
  if (!app->InitScreen(768, 1024, 32, 0, false, 1.0, 1.0)) abort();
}

// A help page: loaded with its pictures, drawn, scrolled down and drawn again.
void HelpPage(const uint8_t* data, size_t size) {
  OpenDisplay();
  WriteInput("data/help/Fuzz.help", data, size);
  gui::widgets::HelpScrollWindow page(nullptr, "Help", gui::core::Rect(22, 90, 728, 235), "data/help/Fuzz.help");
  page.Blit();
  page.DownClick(nullptr);
  page.Blit();
}

}  // namespace

const std::vector<Entry>& All() {
  static const std::vector<Entry> readers = {
      {"pattern_stream", PatternStream}, {"placement_stream", PlacementStream},
      {"block_record", BlockRecord},     {"quilt_file", QuiltFile},
      {"sequence_stream", SequenceStream}, {"dxf_drawing", DxfDrawing},
      {"dxf_pattern", DxfPattern},       {"rx_pattern", RxPattern},
      {"ssd_pattern", SsdPattern},       {"package", Package},
      {"configuration", Configuration},  {"translations", Translations},
      {"help_page", HelpPage},           {"library_archive", LibraryArchive},
  };
  return readers;
}

Reader Find(const std::string& name) {
  for (const Entry& entry : All())
    if (entry.name == name) return entry.read;
  return nullptr;
}

}  // namespace fuzzreaders

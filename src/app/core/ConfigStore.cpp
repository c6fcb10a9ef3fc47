/*
 * Holds every setting as parallel name and value lists, loaded from the working file
 * conf/stitch.conf, which LoadConfig first refreshes from the current machine slot. Loading then
 * maps the old single machine number to a model and a stitch control, and resets out-of-range
 * machine values. It appends missing critical keys from the template and, when any of that
 * happened, signs the resolutions for the model and writes the store back. WriteConfig writes only
 * a changed store, first to the working file and then to the slot, and clears conftainted only
 * when both succeed.
 */
#include "app/core/ConfigStore.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "app/core/MachineModels.h"
#include "mrlib/filesystem.h"
#include "mrlib/paths.h"
#include "mrlib/safefile.h"

namespace {

// Machine slots are numbered 1 to 3.
const int kSlotCount = 3;
const int kHighestModel = machines::kOldModelCount - 1;
const int kHighestStitchControl = machines::kStitchControlCount - 1;
const float kRecalibratedResolution = machines::kDefaultResolution;

const char kOutOfBounds[] = " which is out of bounds, corrupt/invalid stitch.conf?\n";


std::string TemplatePath() { return ConfigStore::ConfPath("stitch.conf.bak"); }

// Month, day and four-digit year, padded with spaces: " 3/ 7/2021".
std::string RepairDate() {
  time_t now = time(nullptr);
  tm local;
  localtime_r(&now, &local);
  char text[32];
  snprintf(text, sizeof text, "%2d/%2d/%4d", local.tm_mon + 1, local.tm_mday,
           local.tm_year + 1900);
  return text;
}

// One stored line: false when it has no "=". A carriage return before the
// line end is dropped.
bool SplitLine(std::string line, std::string& name, std::string& value) {
  // A file saved with CRLF line ends thus reads the same as one with LF.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  // The name ends at the first "=": "a=b=c" gives name "a" and value "b=c".
  name = line.substr(0, eq);
  value = line.substr(eq + 1);
  return true;
}

bool IsGarbageName(const std::string& name) {
  // The bytes are compared as unsigned, so bytes from 128 up count too; a name holding "{", "|",
  // "}" or "~" is garbage as well.
  for (unsigned char c : name)
    if (c > 'z') return true;
  return false;
}

bool HasLineBreak(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

bool ConfigStore::CopyFile(const std::string& source, const std::string& destination) {
  printf("fs::copy_file(%s, %s)\n", source.c_str(), destination.c_str());
  std::ifstream in(source, std::ios::binary);
  std::ostringstream content;
  // An empty source also counts as a failure: inserting a buffer that yields no characters sets
  // the stream's failbit.
  if (!in || !(content << in.rdbuf())) {
    printf("Unable to open file '%s' for copy source\n", source.c_str());
    return false;
  }
  if (mrlib::writefilesafely(destination, content.str()) != 0) {
    printf("Unable to open file '%s' for copy destination\n", destination.c_str());
    return false;
  }
  return true;
}

std::string ConfigStore::SlotPath(int slot) { return ConfPath("stitch" + std::to_string(slot) + ".conf"); }

std::string ConfigStore::ConfPath(const std::string& filename) {
  return mrlib::ProgramRoot() + "conf/" + filename;
}

int ConfigStore::CurrentSlot() {
  int slot = mrlib::filesystem::readfiletoint(ConfPath("sysno"));
  // A sysno of 0 or 7 falls back to slot 1.
  if (slot >= 1 && slot <= kSlotCount) return slot;
  printf("APP::CurrentSlot() sysno %d names no machine slot, using 1\n", slot);
  return 1;
}

int ConfigStore::IndexOf(const std::string& name) const {
  for (size_t i = 0; i < confnames.size(); ++i)
    if (confnames[i] == name) return static_cast<int>(i);
  return -1;
}

bool ConfigStore::ConfExists(std::string name) { return IndexOf(name) >= 0; }

std::string ConfigStore::ReadStr(std::string name, std::string defaultvalue) {
  int i = IndexOf(name);
  return i < 0 ? defaultvalue : confvalues[i];
}

long ConfigStore::ReadLong(std::string name) {
  int i = IndexOf(name);
  // A stored "-1" cannot be told from a missing value; text strtol cannot read yields 0, and
  // "12abc" yields 12.
  if (i < 0 || confvalues[i].empty()) return -1;
  return strtol(confvalues[i].c_str(), nullptr, 10);
}

int ConfigStore::ReadInt(std::string name) { return static_cast<int>(ReadLong(name)); }

double ConfigStore::ReadDouble(std::string name) {
  int i = IndexOf(name);
  if (i < 0 || confvalues[i].empty()) return -1.0;
  return strtod(confvalues[i].c_str(), nullptr);
}

float ConfigStore::ReadFloat(std::string name) { return static_cast<float>(ReadDouble(name)); }

int ConfigStore::SetStr(std::string name, std::string value) {
  if (HasLineBreak(name) || HasLineBreak(value)) {
    printf("APP::SetStr() refused '%s': a line break would split the stored line\n",
           name.c_str());
    return -1;
  }
  int i = IndexOf(name);
  if (i >= 0) {
    confvalues[i] = value;
    conftainted = true;
    return 0;
  }
  // Appending alone does not taint the store: the new pair reaches the file
  // with the next write of a changed store, at the latest at shut-down.
  confnames.push_back(name);
  confvalues.push_back(value);
  // This writes only if an earlier change has already tainted the store.
  WriteConfig();
  return 0;
}

int ConfigStore::SetInt(std::string name, int value) { return SetStr(name, std::to_string(value)); }

int ConfigStore::SetLong(std::string name, long value) {
  return SetStr(name, std::to_string(value));
}

int ConfigStore::SetDouble(std::string name, double value) {
  char text[512];
  // "%f" keeps six decimals: 238 is stored as "238.000000".
  snprintf(text, sizeof text, "%f", value);
  return SetStr(name, text);
}

int ConfigStore::SetFloat(std::string name, float value) {
  return SetDouble(name, static_cast<double>(value));
}

std::string ConfigStore::Serialize() const {
  std::string content;
  for (size_t i = 0; i < confnames.size(); ++i)
    content += confnames[i] + "=" + confvalues[i] + "\n";
  return content;
}

int ConfigStore::WriteConfig() {
  if (!conftainted) return 0;
  printf("APP::WriteConfig() conftainted is true.\n");
  const std::string content = Serialize();
  // The working file goes first; a failure here leaves the slot untouched.
  if (mrlib::writefilesafely(mrlib::ProgramRoot() + conffilename, content) != 0) {
    printf("APP::WriteConfig() Unable to open config file for writing\n");
    return -1;
  }
  // The slot must hold the same store; if it cannot be written the store
  // stays marked changed so the next write tries again.
  const std::string slot = SlotPath(CurrentSlot());
  printf("fs::copy_file(%s, %s)\n", (mrlib::ProgramRoot() + conffilename).c_str(), slot.c_str());
  if (mrlib::writefilesafely(slot, content) != 0) {
    printf("APP::WriteConfig() Unable to write machine slot '%s'\n", slot.c_str());
    return -1;
  }
  conftainted = false;
  return 0;
}

// Without conf/sysno, slot 1 is chosen and every missing slot is created from the template. With
// it, the current slot is created if missing and then copied over the working file. Creating any
// slot sets confreset.
void ConfigStore::ChooseSlot() {
  const std::string sysno = ConfPath("sysno");
  if (!mrlib::filesystem::exists(sysno)) {
    mrlib::filesystem::writeinttofile(sysno, 1);
    printf("APP::LoadConfig() sysno written: %d\n", 1);
    for (int slot = 1; slot <= kSlotCount; ++slot) {
      if (mrlib::filesystem::exists(SlotPath(slot))) continue;
      confreset = true;
      CopyFile(TemplatePath(), SlotPath(slot));
    }
    return;
  }
  printf("APP::LoadConfig() sysno found: %d\n", mrlib::filesystem::readfiletoint(sysno));
  const std::string slot = SlotPath(CurrentSlot());
  if (!mrlib::filesystem::exists(slot)) {
    confreset = true;
    CopyFile(TemplatePath(), slot);
  }
  CopyFile(slot, mrlib::ProgramRoot() + conffilename);
}

bool ConfigStore::ReadWorkingFile() {
  std::ifstream in(mrlib::ProgramRoot() + conffilename, std::ios::binary);
  if (!in) return false;
  std::string line, name, value;
  // Lines without "=" and garbage names are skipped; a repeated name is kept, but lookups see only
  // its first entry.
  while (std::getline(in, line)) {
    if (!SplitLine(line, name, value)) continue;
    if (IsGarbageName(name)) {
      printf("GARBAGE FOUND: %s\n", name.c_str());
      continue;
    }
    confnames.push_back(name);
    confvalues.push_back(value);
  }
  return true;
}

void ConfigStore::MigrateMachineModel() {
  // Only a store lacking a usable "machine.stitchcontrol" is migrated; after migration the key
  // holds 0 or more, so this does not run again.
  if (ReadInt("machine.stitchcontrol") >= 0) return;
  int old = ReadInt("machine.model");
  // The unsigned cast turns negatives into huge values, so one compare rejects both ends: a
  // missing model reads -1 and resets both values to 0.
  if (static_cast<unsigned>(old) > kHighestModel) {
    printf("SApp::LoadConfig() ReadInt(machine.model) returned: %d%s", old, kOutOfBounds);
    SetInt("machine.model", 0);
    SetInt("machine.stitchcontrol", 0);
  } else {
    // E.g. old number 8 becomes model 0 with stitch control 2.
    SetInt("machine.model", machines::kOldModelToModel[old]);
    SetInt("machine.stitchcontrol", machines::kOldModelToStitchControl[old]);
  }
  // Setting confreset makes LoadConfig sign the resolutions and write the store.
  confreset = true;
}

void ConfigStore::CheckMachineRanges() {
  int model = ReadInt("machine.model");
  // The model is checked against the old range 0 to 12 and the stitch control against 0 to 2;
  // either one out of range resets both.
  if (static_cast<unsigned>(model) > kHighestModel) {
    printf("SApp::SApp() ReadInt(machine.model) returned: %d%s", model, kOutOfBounds);
    SetInt("machine.model", 0);
    SetInt("machine.stitchcontrol", 0);
    confreset = true;
  }
  int control = ReadInt("machine.stitchcontrol");
  if (static_cast<unsigned>(control) > kHighestStitchControl) {
    printf("SApp::LoadConfig() ReadInt(machine.stitchcontrol) returned: %d%s", control,
           kOutOfBounds);
    SetInt("machine.model", 0);
    SetInt("machine.stitchcontrol", 0);
    confreset = true;
  }
}

// Adds every critical key of the template that the store lacks, between a
// REPAIRED and an ENDOFREPAIR line. False when there is no template.
bool ConfigStore::RepairFromTemplate(const std::string& date, bool& recalibrate) {
  const std::string path = "conf/stitch.conf.bak";
  std::ifstream in(mrlib::ProgramRoot() + path, std::ios::binary);
  if (!in) {
    printf("SApp::LoadConfig() Unable to open %s file\n", path.c_str());
    return false;
  }
  printf("SApp::LoadConfig() Reverting to using a backup stitch.conf file.\n");
  std::string line, name, value;
  // Only the template's lines before ENDOFCRITICAL are read; a template without that line is read
  // to its end and gets no ENDOFREPAIR.
  while (true) {
    if (!std::getline(in, line)) {
      printf("File Fail %s\n", line.c_str());
      break;
    }
    if (!SplitLine(line, name, value)) continue;
    if (name == "ENDOFCRITICAL") {
      if (confreset) {
        confnames.push_back("ENDOFREPAIR");
        confvalues.push_back(date);
      }
      break;
    }
    if (ConfExists(name)) continue;
    // REPAIRED marks the first key added when nothing earlier in the load had set confreset;
    // ENDOFREPAIR is added whenever confreset is set at the marker.
    if (!confreset) {
      confnames.push_back("REPAIRED");
      confvalues.push_back(date);
    }
    printf("CONFNAME %s not found\n", name.c_str());
    // The pair is appended without tainting the store, so it reaches the file with the next write
    // of a changed store.
    confnames.push_back(name);
    confvalues.push_back(value);
    // A repaired Xres or Yres later sets both resolutions to the default.
    if (name == "Xres" || name == "Yres") recalibrate = true;
    confreset = true;
  }
  printf("SApp::LoadConfig() conf/stitch.conf.bak closed and confnames.size(): %zu\n",
         confnames.size());
  return true;
}

void ConfigStore::ApplyAxisDirections(bool recalibrate) {
  int model = ReadInt("machine.model");
  // KnownModel maps anything outside 0 to 8 to 0, so such a model is stored as 0.
  if (machines::KnownModel(model) != model) {
    printf("APP::LoadConfig() machine model = %d out of range, model = 0 forced\n", model);
    model = 0;
  }
  auto logModel = [&] {
    printf("APP::LoadConfig() Machine.model: %d Xres: %.2f Yres: %.2f\n", model,
           ReadFloat("Xres"), ReadFloat("Yres"));
  };
  logModel();
  SignResolutions(model);
  SetInt("machine.model", model);
  logModel();
  if (recalibrate) {
    printf("APP::LoadConfig() Recalibration needed!\n");
    SetFloat("Xres", kRecalibratedResolution);
    SetFloat("Yres", kRecalibratedResolution);
  }
  WriteConfig();
  printf("APP::LoadConfig() Radevi%d.conf was corrupted, backup was loaded\n", CurrentSlot());
}

float ConfigStore::ResolutionMagnitude(const std::string& key) {
  const float stored = ReadFloat(key);
  // A missing, empty or unreadable value (strtod gives 0), or a zero, becomes the default 238;
  // "-240.5" gives 240.5.
  if (ReadStr(key, "").empty() || stored == 0) return machines::kDefaultResolution;
  return std::fabs(stored);
}

void ConfigStore::SignResolutions(int model) {
  // Model 3 has xdir and ydir -1, so an Xres of 240 is stored as "-240.000000".
  const machines::Model& m = machines::kModels[machines::KnownModel(model)];
  SetFloat("Xres", ResolutionMagnitude("Xres") * m.xdir);
  SetFloat("Yres", ResolutionMagnitude("Yres") * m.ydir);
}

void ConfigStore::LoadConfig() {
  printf("DideveRid::LoadConfig()\n");
  confnames.clear();
  confvalues.clear();
  // The date is taken once, so every REPAIRED and ENDOFREPAIR line of this load carries the same
  // date.
  const std::string date = RepairDate();
  conftainted = false;
  confreset = false;
  bool recalibrate = false;

  ChooseSlot();
  if (!ReadWorkingFile()) {
    printf("APP::LoadConfig() Unable to open config file, no values loaded\n");
    // With no working file the store stays empty and nothing is written.
    return;
  }
  // Migration runs before the range check, so old numbers are mapped before they are checked. The
  // repair runs after both, and confreset from any of the three gates the signing and the write.
  MigrateMachineModel();
  CheckMachineRanges();
  if (!RepairFromTemplate(date, recalibrate)) return;
  if (confreset) ApplyAxisDirections(recalibrate);
}

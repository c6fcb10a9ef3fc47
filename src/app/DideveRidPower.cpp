// Battery, mains adapter, backlight and touch-pad speed of each tablet model.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/DideveRid.h"
#include "mrlib/Timer.h"
#include "mrlib/filesystem.h"
#include "mrlib/paths.h"
#include "mrlib/process.h"

namespace fs = mrlib::filesystem;

namespace {

const char* const kBat0ChargeNow = "/sys/class/power_supply/BAT0/charge_now";
const char* const kBat1ChargeNow = "/sys/class/power_supply/BAT1/charge_now";
const char* const kBat0EnergyNow = "/sys/class/power_supply/BAT0/energy_now";
const char* const kAcpiBatteryState = "/proc/acpi/battery/BAT0/state";
const char* const kChargeFile = "/tmp/batterycharge";
const char* const kPresentFile = "/tmp/batterypresent";

// Scripts of the background battery readers: the file read is $1 and the
// file written $2, handed to the shell as arguments so that no path is ever
// part of the script text.
const char* const kCopyScript = "cat \"$1\" >\"$2\" &";
const char* const kRemainingCapacityScript =
    "cat \"$1\" |grep \"remaining capacity\" |awk '{ print $3 }' >\"$2\" 2>&1 &";

// Starts a background reader for the next call and returns the shell's
// status (the reader itself is not waited for).
int StartReader(const char* script, const char* from, const char* to) {
  return mrlib::runprocess({"/bin/sh", "-c", script, "sh", mrlib::SystemPath(from), mrlib::SystemPath(to)})
      .status;
}

void StartChargeReader(const char* from, const char* to) {
  if (StartReader(kCopyScript, from, to) == -1) printf("Error spawning process to update battery state.\n");
}

// The one-battery models: the divisor that turns the raw counter into percent
// (0: no conversion known, the charge keeps its value) and the file copied
// for the next reading (null: the ACPI state pair of the oldest models).
struct OneBatteryModel {
  int model;
  int divisor;
  const char* source;
};

const OneBatteryModel kOneBatteryModels[] = {
    {Zrt250, 38, nullptr},
    {EightHundred, 0, nullptr},
    {AsusEP121, 46600, kBat0ChargeNow},
    {VLPad, 30000, kBat0ChargeNow},
    {VLPad2, 30000, kBat0ChargeNow},
    {VLPad3, 30000, kBat0ChargeNow},
    {N2600, 33400, kBat0ChargeNow},
    {MSIWindpad, 39000, kBat1ChargeNow},
    {Cetrix, 45400, kBat0ChargeNow},
    {MSSurfacePro3, 50000, kBat0ChargeNow},
    {MSSurfaceGo, 33000, kBat1ChargeNow},
    {CubeI7, 350000, kBat0EnergyNow},
    {CubeMix, 420000, kBat0EnergyNow},
};

const OneBatteryModel* FindOneBatteryModel(int model) {
  for (const OneBatteryModel& entry : kOneBatteryModels)
    if (entry.model == model) return &entry;
  return nullptr;
}

// The charge from the ACPI state file of model 1; -1 when it cannot be
// opened, -2 when it has fewer than five lines.
int ReadAcpiStateCharge(int& charge) {
  FILE* file = fs::fopen(mrlib::SystemPath("/proc/acpi/battery/BAT1/state").c_str(), "r");
  if (!file) return -1;
  char line[128] = "";
  for (int i = 0; i < 5; i++) {
    if (!fgets(line, sizeof line, file)) {
      fclose(file);
      return -2;
    }
  }
  fclose(file);
  const std::string fifth = line;
  charge = static_cast<int>(strtol(fifth.substr(std::min<size_t>(25, fifth.size()), 3).c_str(), nullptr, 10));
  return 0;
}

bool FileContains(const std::string& path, const std::string& text) {
  std::ifstream in(path);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str().find(text) != std::string::npos;
}

// How a model tells whether mains power is connected.
enum class AdapterReading {
  AcpiState,  // the state column of the ACPI adapter file reads "on-line"
  Online,     // the online attribute is 1
  Status,     // the battery is not discharging
};

struct AdapterSource {
  const char* path;
  AdapterReading reading;
  const char* missingmessage;
  bool throttled;  // the message is logged only once per 60 failures
};

const char* const kAcInfoNotFound = "APP::ACAdapterON() AC info not found";
const char* const kAdp1NotFound = "APP::ACAdapterON() /sys/class/power_supplyu/ADP1/online not found";

AdapterSource AdapterSourceFor(int model) {
  switch (model) {
    case Zrt150:
      return {"/proc/acpi/ac_adapter/ADP1/state", AdapterReading::AcpiState,
              "APP::ACAdapterON() ADP1 info not found", false};
    case AsusEP121:
    case VLPad:
    case N2600:
    case MSSurfacePro3:
      return {"/sys/class/power_supply/AC0/online", AdapterReading::Online,
              "APP::ACAdapterON() /sys/class/power_supplyu/AC0/online not found", false};
    case MSIWindpad:
      return {"/sys/class/power_supply/ADP1/online", AdapterReading::Online, kAdp1NotFound, false};
    case Zrt350:
    case VLPad2:
    case Zrt360:
      return {"/sys/class/power_supply/AC/online", AdapterReading::Online,
              "APP::ACAdapterON() /sys/class/power_supplyu/AC/online not found", false};
    case Cetrix:
      return {"/sys/class/power_supply/ADP/online", AdapterReading::Online,
              "APP::ACAdapterON() /sys/class/power_supply/ADP/online not found", false};
    case CubeI7:
      return {"/sys/class/power_supply/BAT0/status", AdapterReading::Status, kAdp1NotFound, false};
    case CubeMix:
      return {"/sys/class/power_supply/BAT0/status", AdapterReading::Status, kAcInfoNotFound, true};
    case MSSurfaceGo:
      return {"/sys/class/power_supply/BAT1/status", AdapterReading::Status, kAcInfoNotFound, true};
    default:
      return {"/proc/acpi/ac_adapter/AC/state", AdapterReading::AcpiState, kAcInfoNotFound, true};
  }
}

bool MainsConnected(const std::string& line, AdapterReading reading) {
  switch (reading) {
    case AdapterReading::AcpiState:
      return line.size() > 26 && line[26] == 'n';
    case AdapterReading::Online:
      return line[0] == '1';
    case AdapterReading::Status:
      return line[0] != 'D';
  }
  return false;
}

// The backlight file of a model and the value written there for a level;
// path null on models whose backlight the program does not set.
struct BacklightSetting {
  const char* path;
  int value;
};

BacklightSetting BacklightFor(int model, int level) {
  const char* const acpivideo = "/sys/class/backlight/acpi_video0/brightness";
  const char* const intel = "/sys/class/backlight/intel_backlight/brightness";
  switch (model) {
    case Zrt350:
    case Zrt360:
      return {acpivideo, std::max(level, 2)};
    case AsusEP121:
    case VLPad2:
    case N2600:
      return {acpivideo, level};
    case MSIWindpad:
      return {acpivideo, static_cast<int>(level * 2.4)};
    case Cetrix:
      return {intel, level * 488 <= 199 ? 200 : level * 488};
    case CubeI7:
      return {intel, std::max(level, 2)};
    case MSSurfacePro3:
    case CubeMix:
      return {intel, level * 93 <= 99 ? 100 : level * 93};
    case MSSurfaceGo:
      return {intel, level * 150 <= 99 ? 100 : level * 150};
    case Zrt250:
    case VLPad3:
      return {"/proc/acpi/video/IGFX/LCD/brightness", std::max(level * 15 - 5, 0)};
    default:
      return {nullptr, 0};
  }
}

}  // namespace

int DideveRid::BatteryCharge() {
  const mrlib::Timer timer;
  if (hwver == Zrt150) {
    const int failure = ReadAcpiStateCharge(batterycharge);
    if (failure) return failure;
  } else if (hwver == Zrt350 || hwver == Zrt360) {
    batteries.clear();
    for (const char* file : {"/tmp/batterycharge1", "/tmp/batterycharge2"}) {
      const int value = fs::readfiletoint(mrlib::SystemPath(file));
      batteries.push_back(value == -1 ? value : value / 17000);
    }
    printf("BatteryCharge() BAT1: %d  BAT2: %d\n", batteries[0], batteries[1]);
    batterycharge = std::max(batteries[0], batteries[1]);
    if (!fs::is_directory(mrlib::SystemPath("/sys/class/power_supply/BAT1/")) &&
        !fs::is_directory(mrlib::SystemPath("/sys/class/power_supply/BAT2/"))) {
      printf("Batteries not present, setting batterycharge to -1\n");
      batterycharge = -1;
    } else {
      StartChargeReader(kBat1ChargeNow, "/tmp/batterycharge1");
      StartChargeReader("/sys/class/power_supply/BAT2/charge_now", "/tmp/batterycharge2");
    }
  } else if (const OneBatteryModel* entry = FindOneBatteryModel(hwver)) {
    const int raw = fs::readfiletoint(mrlib::SystemPath(kChargeFile));
    if (hwver == CubeI7 || hwver == CubeMix) printf("Battery Capacity: %d\n", raw);
    if (raw >= 0 && entry->divisor > 0) batterycharge = raw / entry->divisor;
    if (entry->source) {
      StartChargeReader(entry->source, kChargeFile);
    } else {
      if (StartReader(kRemainingCapacityScript, kAcpiBatteryState, kChargeFile) == -1)
        printf("Error spawning process to update battery state.\n");
      if (StartReader(kCopyScript, kAcpiBatteryState, kPresentFile) != 0)
        printf("Error spawning background batterypresent process.\n");
    }
  }
  if (batterycharge > 100) batterycharge = 100;
  // The saved ACPI state says "no" (battery present: no) when the tablet
  // runs from mains alone.
  const std::string presentfile = mrlib::SystemPath(kPresentFile);
  if (hwver == Zrt250 && fs::exists(presentfile) && FileContains(presentfile, "no")) batterycharge = 100;
  printf("APP::BatteryCharge() batterycharge: %d  timer: %fs\n", batterycharge, timer.curseconds());
  return batterycharge;
}

bool DideveRid::ACAdapterOn() {
  static int everysixty = 0;
  const AdapterSource source = AdapterSourceFor(hwver);
  FILE* file = fs::fopen(mrlib::SystemPath(source.path).c_str(), "r");
  if (!file) {
    if (!source.throttled || everysixty++ % 60 == 0) printf("%s\n", source.missingmessage);
    return false;
  }
  char line[128];
  const bool read = fgets(line, sizeof line, file) != nullptr;
  fclose(file);
  return read && MainsConnected(line, source.reading);
}

void DideveRid::SetBrightness(int newbrightness) {
  const BacklightSetting backlight = BacklightFor(hwver, newbrightness);
  if (!backlight.path) return;
  printf("App::SetBrightness(%d)\n", newbrightness);
  SetInt("brightness", newbrightness);
  if (fs::writeinttofile(mrlib::SystemPath(backlight.path), backlight.value) != 0)
    printf("Error executing: 'echo %d >%s'\n", backlight.value, backlight.path);
}

void DideveRid::SetTPSpeed(int speed) {
  if (hwver != MSIWindpad || speed <= 0) return;
  const std::string value = std::to_string(speed) + ".0";
  const mrlib::ProcessResult result =
      mrlib::runprocess({"/usr/bin/xinput", "-set-prop", "MSI EPF USB MSI EPF USB", "264", value});
  printf("\ncmd: '/usr/bin/xinput -set-prop \"MSI EPF USB MSI EPF USB\" 264 %s'\n%s", value.c_str(),
         result.output.c_str());
}

/*
 * Tests how DideveRid reads battery charge and adapter state and sets the backlight and touch-pad
 * speed, choosing files and commands by the static hardware model DideveRid::hwver. Each test sets
 * hwver and writes the files that model reads under a temporary system root that MARLO_SYSROOT
 * points to. It then calls the method and checks the return value, the fields it keeps, the file
 * it wrote and the commands it started. Commands go to a ProcessRecorder instead of running, so
 * battery tests write the reading a previous background copy would have left in tmp; one test
 * drops the recorder to run the copy for real.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/DideveRid.h"
#include "mrlib/process.h"
#include "support/TempRoot.h"

namespace {

using Argv = std::vector<std::string>;

// Run through /bin/sh -c; the trailing & puts the copy in the background so the caller does not
// wait, and the copied file is what the next call reads.
const char* const kCopyScript = "cat \"$1\" >\"$2\" &";

// Battery, adapter and backlight files under a throw-away system root; every
// command is recorded instead of run unless a test drops the recorder.
class PowerControlsTest : public ::testing::Test {
 protected:
  // hwver is static and outlives the fixture, so it is put back to Unknown before the next test
  // starts.
  void TearDown() override { DideveRid::hwver = Unknown; }

  // A battery reader copying the system file `from` to the file `to`.
  Argv CopyReader(const std::string& from, const std::string& to) const {
    // "sh" fills $0 of the script, so the two sysroot-prefixed paths become $1 and $2; the
    // expected argv must match the recorded one element for element.
    return {"/bin/sh", "-c", kCopyScript, "sh", sys + from, sys + to};
  }

  testsupport::TempRoot root;
  // Members initialise in declaration order: root must exist before its Path is taken here, and
  // the environment variable below must be set before app, built last.
  const std::string sys = root.Path("sys");
  testsupport::ScopedEnv sysroot{"MARLO_SYSROOT", sys};
  // Held by pointer so a test can reset it and let commands run for real.
  std::unique_ptr<mrlib::ProcessRecorder> recorder{new mrlib::ProcessRecorder};
  DideveRid app;
};

// Each case writes the reading a previous copy left in tmp/batterycharge and expects its
// percentage: Cetrix maps 4540000 to 100, so 2270000 later gives 50. The call records exactly one
// new copy reader from the model's own battery file.
TEST_F(PowerControlsTest, OneBatteryModelsConvertTheLastReadingAndStartTheNext) {
  struct Case {
    int model;
    const char* saved;
    int charge;
    const char* source;
  } cases[] = {
      {Cetrix, "4540000", 100, "/sys/class/power_supply/BAT0/charge_now"},
      {Cetrix, "10000000", 100, "/sys/class/power_supply/BAT0/charge_now"},  // 220 cut to 100
      {AsusEP121, "2330000\n", 50, "/sys/class/power_supply/BAT0/charge_now"},
      {VLPad3, "900000", 30, "/sys/class/power_supply/BAT0/charge_now"},
      {MSIWindpad, "1950000", 50, "/sys/class/power_supply/BAT1/charge_now"},
      {MSSurfaceGo, "1650000", 50, "/sys/class/power_supply/BAT1/charge_now"},
      {CubeI7, "17500000", 50, "/sys/class/power_supply/BAT0/energy_now"},
      {CubeMix, "8400000", 20, "/sys/class/power_supply/BAT0/energy_now"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    DideveRid::hwver = c.model;
    root.Write("sys/tmp/batterycharge", c.saved);
    // Cleared per case so the comparison sees only this call's reader.
    recorder->runs.clear();
    EXPECT_EQ(app.BatteryCharge(), c.charge);
    // The converted value is also kept in batterycharge, which later calls fall back on.
    EXPECT_EQ(app.batterycharge, c.charge);
    EXPECT_EQ(recorder->runs, std::vector<Argv>{CopyReader(c.source, "/tmp/batterycharge")});
  }
}

// With no saved file nothing is converted and the stored 42 comes back unchanged.
TEST_F(PowerControlsTest, NoSavedReadingKeepsThePreviousCharge) {
  DideveRid::hwver = Cetrix;
  app.batterycharge = 42;
  EXPECT_EQ(app.BatteryCharge(), 42);
  EXPECT_EQ(recorder->runs.size(), 1u);  // the next reading is started all the same
}

TEST_F(PowerControlsTest, ModelsWithoutBatteryReadAndStartNothing) {
  root.Write("sys/tmp/batterycharge", "4540000");
  // 0 and 42 match no named model; like the named ones here they ignore the saved reading and
  // return the stored charge.
  for (int model : {0, int(Dorn), int(Archos57), int(Surface3), int(MSSurfacePro6), 42}) {
    SCOPED_TRACE(model);
    DideveRid::hwver = model;
    app.batterycharge = 37;
    EXPECT_EQ(app.BatteryCharge(), 37);
  }
  // Checked after the loop: none of these models started a reader.
  EXPECT_TRUE(recorder->runs.empty());
}

// Zrt360 has two batteries, each with its own saved file; the charge is the larger percentage, and
// batteries holds each one, -1 for a missing file. Here 1700000 reads as 100 and 850000 as 50.
TEST_F(PowerControlsTest, TwoBatteryModelsTakeTheFullerBattery) {
  struct Case {
    const char* first;  // null: file missing
    const char* second;
    std::vector<int> batteries;
    int charge;
  } cases[] = {
      {"850000", "1700000", {50, 100}, 100},
      {nullptr, "340000", {-1, 20}, 20},
      {"", "", {0, 0}, 0},  // empty files read as -2, divided to 0
  };
  // Creates the BAT1 folder under the system root; the next test shows a two-battery model with no
  // such folder reporting -1 and starting nothing.
  root.Write("sys/sys/class/power_supply/BAT1/charge_now", "0");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.charge);
    DideveRid::hwver = Zrt360;
    // Removed each round because a file left by an earlier case would hide the missing-file case.
    std::remove(root.Path("sys/tmp/batterycharge1").c_str());
    if (c.first) root.Write("sys/tmp/batterycharge1", c.first);
    root.Write("sys/tmp/batterycharge2", c.second);
    recorder->runs.clear();
    EXPECT_EQ(app.BatteryCharge(), c.charge);
    EXPECT_EQ(app.batteries, c.batteries);
    EXPECT_EQ(recorder->runs,
              (std::vector<Argv>{CopyReader("/sys/class/power_supply/BAT1/charge_now", "/tmp/batterycharge1"),
                                 CopyReader("/sys/class/power_supply/BAT2/charge_now", "/tmp/batterycharge2")}));
  }
}

// Zrt350 finds no battery folders, so -1 comes back although a saved reading exists.
TEST_F(PowerControlsTest, TwoBatteryModelWithoutBatteryFoldersReportsNoBatteries) {
  DideveRid::hwver = Zrt350;
  root.Write("sys/tmp/batterycharge1", "850000");
  EXPECT_EQ(app.BatteryCharge(), -1);
  EXPECT_TRUE(recorder->runs.empty());
}

// Zrt250 keeps two saved files: the remaining capacity cut out of the ACPI state file, where 1900
// reads as 50, and a copy of that file whose "present" line decides whether the capacity counts.
TEST_F(PowerControlsTest, AcpiStateModelsReadTheRemainingCapacityAndThePresence) {
  DideveRid::hwver = Zrt250;
  root.Write("sys/tmp/batterycharge", "1900\n");
  root.Write("sys/tmp/batterypresent", "present:                 yes\ncharging state:          charged\n");
  EXPECT_EQ(app.BatteryCharge(), 50);
  ASSERT_EQ(recorder->runs.size(), 2u);
  // grep keeps the capacity line and awk prints its third field, the number, into $2; stderr goes
  // to the same file.
  EXPECT_EQ(recorder->runs[0][2], "cat \"$1\" |grep \"remaining capacity\" |awk '{ print $3 }' >\"$2\" 2>&1 &");
  // Only $1 and $2 are compared here, after the script checked above.
  EXPECT_EQ(Argv(recorder->runs[0].begin() + 4, recorder->runs[0].end()),
            (Argv{sys + "/proc/acpi/battery/BAT0/state", sys + "/tmp/batterycharge"}));
  EXPECT_EQ(recorder->runs[1], CopyReader("/proc/acpi/battery/BAT0/state", "/tmp/batterypresent"));

  // A "no" on the present line gives 100 in place of the capacity reading.
  root.Write("sys/tmp/batterypresent", "present:                 no\n");
  EXPECT_EQ(app.BatteryCharge(), 100);

  // The same readers on model 5, whose reading has no known scale.
  DideveRid::hwver = EightHundred;
  app.batterycharge = 0;
  recorder->runs.clear();
  // The saved 1900 is still there, yet the stored 0 comes back: nothing is converted for this
  // model, though both readers start.
  EXPECT_EQ(app.BatteryCharge(), 0);
  EXPECT_EQ(recorder->runs.size(), 2u);
}

// Zrt150 reads the state file itself, with no reader process, and takes the number from its fifth
// line; -1 means no file, -2 too few lines, and neither touches batterycharge.
TEST_F(PowerControlsTest, OldestModelReadsTheStateFileDirectly) {
  DideveRid::hwver = Zrt150;
  app.batterycharge = 12;
  EXPECT_EQ(app.BatteryCharge(), -1);  // no state file
  root.Write("sys/proc/acpi/battery/BAT1/state", "present: yes\nb\nc\n");
  EXPECT_EQ(app.BatteryCharge(), -2);  // fewer than five lines
  EXPECT_EQ(app.batterycharge, 12);
  root.Write("sys/proc/acpi/battery/BAT1/state", "1\n2\n3\n4\nremaining capacity:      87 %\n");
  EXPECT_EQ(app.BatteryCharge(), 87);
  root.Write("sys/proc/acpi/battery/BAT1/state", "1\n2\n3\n4\nshort\n");
  // A fifth line with no number reads as 0.
  EXPECT_EQ(app.BatteryCharge(), 0);
  EXPECT_TRUE(recorder->runs.empty());
}

TEST_F(PowerControlsTest, ReaderRunsInTheBackgroundAndFeedsTheNextCall) {
  // Dropping the recorder lets the shell copy actually run.
  recorder.reset();
  DideveRid::hwver = Cetrix;
  root.Write("sys/sys/class/power_supply/BAT0/charge_now", "2270000\n");
  // Creates sys/tmp, the directory the copy's redirection writes into.
  root.Write("sys/tmp/keep", "");
  // This first call finds no saved reading and only starts the copy.
  app.BatteryCharge();
  // Polls for up to 500 × 10 ms = 5 s until the background copy has filled the file.
  for (int i = 0; i < 500 && root.Read("sys/tmp/batterycharge").empty(); i++)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // 2270000 is half of the 4540000 that Cetrix reads as 100.
  EXPECT_EQ(app.BatteryCharge(), 50);
}

// Each model reads its own adapter file: ACPI state files count "on-line", sysfs online files "1",
// battery status files "Charging" or "Full"; a missing or empty file counts as off.
TEST_F(PowerControlsTest, AdapterFilesByModel) {
  const std::string acpion = "state:                   on-line\n";
  const std::string acpioff = "state:                   off-line\n";
  struct Case {
    int model;
    const char* file;
    std::string content;
    bool connected;
  } cases[] = {
      {Zrt150, "/proc/acpi/ac_adapter/ADP1/state", acpion, true},
      {Zrt150, "/proc/acpi/ac_adapter/ADP1/state", acpioff, false},
      {AsusEP121, "/sys/class/power_supply/AC0/online", "1\n", true},
      {MSSurfacePro3, "/sys/class/power_supply/AC0/online", "0\n", false},
      {MSIWindpad, "/sys/class/power_supply/ADP1/online", "1\n", true},
      {VLPad2, "/sys/class/power_supply/AC/online", "1\n", true},
      {Cetrix, "/sys/class/power_supply/ADP/online", "1\n", true},
      {CubeI7, "/sys/class/power_supply/BAT0/status", "Charging\n", true},
      {CubeMix, "/sys/class/power_supply/BAT0/status", "Discharging\n", false},
      {MSSurfaceGo, "/sys/class/power_supply/BAT1/status", "Full\n", true},
      {Surface3, "/proc/acpi/ac_adapter/AC/state", acpion, true},
      {Zrt250, "/proc/acpi/ac_adapter/AC/state", acpioff, false},
      {Zrt250, "/proc/acpi/ac_adapter/AC/state", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.model) + " " + c.content);
    DideveRid::hwver = c.model;
    const std::string relative = std::string("sys") + c.file;
    EXPECT_FALSE(app.ACAdapterOn());  // file missing
    root.Write(relative, c.content);
    EXPECT_EQ(app.ACAdapterOn(), c.connected);
    // Removed so the next case, which may use the same file, starts with it missing.
    std::remove(root.Path(relative).c_str());
  }
}

// CubeMix and Unknown log a missing adapter once in 60 calls, so 120 calls give 2 messages and 60
// give 1; CubeI7 and Zrt150 log on every call.
TEST_F(PowerControlsTest, MissingAdapterIsLoggedOncePerSixtyCallsOnThrottledModels) {
  struct Case {
    int model;
    int calls;
    int messages;
  } cases[] = {{CubeMix, 120, 2}, {Unknown, 60, 1}, {CubeI7, 3, 3}, {Zrt150, 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    DideveRid::hwver = c.model;
    testing::internal::CaptureStdout();
    for (int i = 0; i < c.calls; i++) app.ACAdapterOn();
    const std::string log = testing::internal::GetCapturedStdout();
    int messages = 0;
    // Searching again from at + 1 moves past each hit so every message is counted once.
    for (size_t at = log.find("APP::ACAdapterON()"); at != std::string::npos;
         at = log.find("APP::ACAdapterON()", at + 1))
      messages++;
    EXPECT_EQ(messages, c.messages);
  }
}

// Each model turns the level into its own value in its backlight file, written directly with no
// process, and the level is stored under "brightness". Cetrix writes 488 per level (2 gives 976, 4
// gives 1952) but 200 at level 0.
TEST_F(PowerControlsTest, BrightnessLevelsByModel) {
  const char* const acpivideo = "/sys/class/backlight/acpi_video0/brightness";
  const char* const intel = "/sys/class/backlight/intel_backlight/brightness";
  const char* const igfx = "/proc/acpi/video/IGFX/LCD/brightness";
  struct Case {
    int model;
    int level;
    const char* file;
    const char* written;
  } cases[] = {
      {Cetrix, 0, intel, "200"},     {Cetrix, 2, intel, "976"},       {Zrt250, 0, igfx, "0"},
      {VLPad3, 2, igfx, "25"},       {Zrt350, 0, acpivideo, "2"},     {Zrt360, 5, acpivideo, "5"},
      {MSIWindpad, 3, acpivideo, "7"}, {VLPad2, 4, acpivideo, "4"},   {N2600, 0, acpivideo, "0"},
      {CubeI7, 1, intel, "2"},       {MSSurfacePro3, 5, intel, "465"}, {CubeMix, 1, intel, "100"},
      {MSSurfaceGo, 0, intel, "100"}, {MSSurfaceGo, 9, intel, "1350"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.model) + " level " + std::to_string(c.level));
    DideveRid::hwver = c.model;
    // "old" makes the file exist and shows that the write replaces its whole content.
    root.Write(std::string("sys") + c.file, "old");
    app.SetBrightness(c.level);
    EXPECT_EQ(root.Read(std::string("sys") + c.file), c.written);
    EXPECT_EQ(app.ReadInt("brightness"), c.level);
  }
  EXPECT_TRUE(recorder->runs.empty());
}

// These models neither write a backlight nor store a level.
TEST_F(PowerControlsTest, BrightnessOnOtherModelsStoresNothing) {
  for (int model : {Unknown, Zrt150, EightHundred, VLPad, Surface3, MSSurfacePro6}) {
    DideveRid::hwver = model;
    app.SetBrightness(3);
  }
  EXPECT_FALSE(app.ConfExists("brightness"));
}

// The failed write is logged with its echo command, naming the path without the system root; the
// level is stored regardless.
TEST_F(PowerControlsTest, UnwritableBacklightStillStoresTheLevel) {
  DideveRid::hwver = Cetrix;  // no backlight folder under the system root
  testing::internal::CaptureStdout();
  app.SetBrightness(4);
  EXPECT_NE(testing::internal::GetCapturedStdout().find(
                "Error executing: 'echo 1952 >/sys/class/backlight/intel_backlight/brightness'"),
            std::string::npos);
  EXPECT_EQ(app.ReadInt("brightness"), 4);
}

// Only MSIWindpad runs xinput, and only for a nonzero speed: the 0 call and the Cetrix call record
// nothing, and 7 is passed as "7.0".
TEST_F(PowerControlsTest, TouchPadSpeedOnlyOnTheModelWithTheTouchPad) {
  DideveRid::hwver = MSIWindpad;
  app.SetTPSpeed(7);
  app.SetTPSpeed(0);
  DideveRid::hwver = Cetrix;
  app.SetTPSpeed(7);
  EXPECT_EQ(recorder->runs,
            (std::vector<Argv>{{"/usr/bin/xinput", "-set-prop", "MSI EPF USB MSI EPF USB", "264", "7.0"}}));
}

}  // namespace

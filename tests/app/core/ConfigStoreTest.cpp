/*
 * Tests ConfigStore, which keeps name=value lines in the parallel vectors confnames and
 * confvalues. LoadConfig reads conf/sysno to choose a slot conf/stitchN.conf, loads it as the
 * working conf/stitch.conf and checks it against the template conf/stitch.conf.bak. It migrates
 * legacy model numbers, resets machine values that are out of range, adds missing critical keys
 * (those before ENDOFCRITICAL) and applies each model's axis signs to Xres and Yres; any of these
 * sets confreset and writes the result back. Setters change only memory and set conftainted, and
 * WriteConfig then writes the working file and the current slot and clears the flag.
 */
#include "app/core/ConfigStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>

#include "support/TempRoot.h"

using testsupport::TempRoot;

namespace {

// A template with critical keys before the marker and one optional key after.
const char kTemplate[] =
    "machine.model=0\n"
    "machine.stitchcontrol=0\n"
    "Xres=238.000000\n"
    "Yres=238.000000\n"
    "sew.minips=1.4\n"
    "ENDOFCRITICAL=\n"
    "units=0\n";

// A working configuration that needs no repair.
const char kComplete[] =
    "machine.model=1\n"
    "machine.stitchcontrol=1\n"
    "Xres=-250.5\n"
    "Yres=251.25\n"
    "sew.minips=2.5\n";

// Every test gets its own temporary root and a fresh store; UseSlot lays out the three files that
// LoadConfig reads.
class ConfigStoreTest : public ::testing::Test {
 protected:
  // Slot `slot` holds `content`, sysno names it and the template is in place.
  void UseSlot(int slot, const std::string& content) {
    root.Write("conf/stitch.conf.bak", kTemplate);
    root.Write("conf/sysno", std::to_string(slot));
    root.Write("conf/stitch" + std::to_string(slot) + ".conf", content);
  }
  void Load(int slot, const std::string& content) {
    UseSlot(slot, content);
    store.LoadConfig();
  }
  int Count(const std::string& name) const {
    int n = 0;
    // The store keeps every line, repeats included, so this counts all entries with a name, while
    // ReadStr sees only the first.
    for (const std::string& each : store.confnames) n += each == name;
    return n;
  }

  TempRoot root;
  ConfigStore store;
};

TEST_F(ConfigStoreTest, CompleteConfigurationLoadsAsStoredWithoutRepair) {
  // Model 1's signs already match the stored negative Xres, so nothing is changed and the slot is
  // copied unchanged into the working file.
  Load(1, kComplete);
  EXPECT_FALSE(store.confreset);
  EXPECT_FALSE(store.conftainted);
  EXPECT_EQ(store.ReadInt("machine.model"), 1);
  EXPECT_FLOAT_EQ(store.ReadFloat("Xres"), -250.5f);
  EXPECT_EQ(store.confnames.size(), 5u);
  EXPECT_EQ(root.Read("conf/stitch.conf"), kComplete);
}

TEST_F(ConfigStoreTest, LineFormat) {
  Load(1, std::string(kComplete) +
              "crlf=yes\r\n"
              "formula=a=b=c\n"
              "=nameless\n"
              "no equals sign here\n"
              " spaced = kept \n"
              "dup=first\n"
              "dup=second\n"
              "empty=\n"
              "bad\xC3\xA9name=1\n"
              "braces{=1\n"
              "last=1\n");
  // A trailing CR is stripped, only the first '=' splits the line, "=nameless" gives the empty
  // name, and spaces around the name and the value are kept.
  EXPECT_EQ(store.ReadStr("crlf", "?"), "yes");
  EXPECT_EQ(store.ReadStr("formula", "?"), "a=b=c");
  EXPECT_EQ(store.ReadStr("", "?"), "nameless");
  EXPECT_EQ(store.ReadStr(" spaced ", "?"), " kept ");
  EXPECT_EQ(store.ReadStr("dup", "?"), "first");
  EXPECT_EQ(store.ReadStr("empty", "?"), "");
  // A name holding non-ASCII bytes or a brace is dropped, while both duplicate lines are kept.
  EXPECT_FALSE(store.ConfExists("bad\xC3\xA9name"));
  EXPECT_FALSE(store.ConfExists("braces{"));
  EXPECT_EQ(store.ReadInt("last"), 1);
  EXPECT_EQ(Count("dup"), 2);
}

TEST_F(ConfigStoreTest, LongLineIsReadWholeAndTheFileGoesOn) {
  const std::string longvalue(5000, 'x');
  // The 5000-character value comes back whole and the next line is still read as its own entry,
  // with no repair triggered.
  Load(1, std::string(kComplete) + "long=" + longvalue + "\nafter=7\n");
  EXPECT_EQ(store.ReadStr("long", ""), longvalue);
  EXPECT_EQ(store.ReadInt("after"), 7);
  EXPECT_FALSE(store.confreset);
}

TEST_F(ConfigStoreTest, NumericReadsFollowTheMinusOneRule) {
  Load(1, std::string(kComplete) +
              "empty=\nword=abc\nlead=12abc\nneg=-5\nfrac=2.75\nexp=1e3\n");
  struct Case {
    const char* name;
    int asint;
    float asfloat;
  } cases[] = {
      {"missing", -1, -1.0f}, {"empty", -1, -1.0f}, {"word", 0, 0.0f},    {"lead", 12, 12.0f},
      {"neg", -5, -5.0f},     {"frac", 2, 2.75f},   {"exp", 1, 1000.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(store.ReadInt(c.name), c.asint);
    EXPECT_EQ(store.ReadLong(c.name), c.asint);
    EXPECT_FLOAT_EQ(store.ReadFloat(c.name), c.asfloat);
    EXPECT_DOUBLE_EQ(store.ReadDouble(c.name), c.asfloat);
  }
  EXPECT_EQ(store.ReadStr("missing", "fallback"), "fallback");
}

TEST_F(ConfigStoreTest, SettersFormatChangeTheFirstEntryAndWriteStoreAndSlot) {
  Load(2, std::string(kComplete) + "dup=first\ndup=second\n");
  store.SetInt("machine.model", 4);
  store.SetFloat("Xres", 1.5f);
  store.SetDouble("sew.minips", 0.125);
  store.SetLong("dup", 1234567890L);
  EXPECT_TRUE(store.conftainted);
  // Float and double setters write six decimal places; SetLong changes only the first "dup".
  EXPECT_EQ(store.ReadStr("Xres", ""), "1.500000");
  EXPECT_EQ(store.ReadStr("sew.minips", ""), "0.125000");

  // The write goes to the working file and to slot 2, the one sysno names, and leaves slot 1
  // absent.
  ASSERT_EQ(store.WriteConfig(), 0);
  EXPECT_FALSE(store.conftainted);
  const std::string expected =
      "machine.model=4\nmachine.stitchcontrol=1\nXres=1.500000\nYres=251.25\n"
      "sew.minips=0.125000\ndup=1234567890\ndup=second\n";
  EXPECT_EQ(root.Read("conf/stitch.conf"), expected);
  EXPECT_EQ(root.Read("conf/stitch2.conf"), expected);
  EXPECT_FALSE(root.Exists("conf/stitch1.conf"));
}

TEST_F(ConfigStoreTest, NewKeyWaitsForTheNextWriteOfAChangedStore) {
  Load(1, kComplete);
  // A new key is appended in memory but does not set conftainted, so it reaches the file only with
  // the next change to an existing key; new keys are written in the order they were added.
  store.SetStr("fresh", "1");
  EXPECT_EQ(store.ReadStr("fresh", ""), "1");
  EXPECT_FALSE(store.conftainted);
  EXPECT_EQ(root.Read("conf/stitch.conf"), kComplete);

  store.SetStr("units", "1");  // another new key: still nothing written
  store.SetInt("machine.model", 2);
  ASSERT_EQ(store.WriteConfig(), 0);
  EXPECT_NE(root.Read("conf/stitch.conf").find("fresh=1\nunits=1\n"), std::string::npos);
}

TEST_F(ConfigStoreTest, LineBreaksAreRefused) {
  Load(1, kComplete);
  // Any CR or LF in a name or value returns -1 and changes nothing, since it would become an extra
  // line such as "Xres=1" on the next write.
  EXPECT_EQ(store.SetStr("machine.model", "3\nXres=1"), -1);
  EXPECT_EQ(store.SetStr("new\rkey", "1"), -1);
  EXPECT_EQ(store.SetStr("other", "a\nb"), -1);
  EXPECT_EQ(store.ReadInt("machine.model"), 1);
  EXPECT_FALSE(store.ConfExists("other"));
  EXPECT_FALSE(store.conftainted);
}

TEST_F(ConfigStoreTest, FirstStartWritesSysnoAndCreatesSlotsButKeepsTheWorkingFile) {
  root.Write("conf/stitch.conf.bak", kTemplate);
  root.Write("conf/stitch2.conf", "machine.model=5\n");
  root.Write("conf/stitch.conf", kComplete);
  // With no sysno, slot 1 is chosen and taken from the existing working file; missing slots are
  // created from the template and existing ones are left as they are.
  store.LoadConfig();
  EXPECT_EQ(root.Read("conf/sysno"), "1");
  EXPECT_EQ(root.Read("conf/stitch2.conf"), "machine.model=5\n");
  EXPECT_EQ(root.Read("conf/stitch3.conf"), kTemplate);
  EXPECT_EQ(store.ReadInt("machine.model"), 1);
  EXPECT_FLOAT_EQ(store.ReadFloat("Yres"), 251.25f);
  // Slot creation counts as a reset, so the post-repair step ran: the model's
  // axis signs were applied and the store was written back to slot 1.
  EXPECT_TRUE(store.confreset);
  EXPECT_FLOAT_EQ(store.ReadFloat("Xres"), -250.5f);
  EXPECT_EQ(root.Read("conf/stitch1.conf"), root.Read("conf/stitch.conf"));
}

TEST_F(ConfigStoreTest, SwitchingSlotsReplacesEveryValue) {
  root.Write("conf/stitch.conf.bak", kTemplate);
  root.Write("conf/stitch1.conf", std::string(kComplete) + "only.in.one=1\n");
  root.Write("conf/stitch2.conf",
             "machine.model=2\nmachine.stitchcontrol=0\nXres=300\nYres=301\nsew.minips=3\n");
  root.Write("conf/sysno", "1");
  store.LoadConfig();
  ASSERT_EQ(store.ReadInt("only.in.one"), 1);

  root.Write("conf/sysno", "2");
  // Loading another slot discards every key of the one before, and writes then go only to the new
  // slot.
  store.LoadConfig();
  EXPECT_FALSE(store.ConfExists("only.in.one"));
  EXPECT_EQ(store.ReadInt("machine.model"), 2);
  EXPECT_FALSE(store.confreset);
  store.SetInt("Xres", 310);
  ASSERT_EQ(store.WriteConfig(), 0);
  EXPECT_NE(root.Read("conf/stitch2.conf").find("Xres=310\n"), std::string::npos);
  EXPECT_NE(root.Read("conf/stitch1.conf").find("only.in.one=1"), std::string::npos);
}

TEST_F(ConfigStoreTest, MissingSlotIsCreatedFromTheTemplate) {
  root.Write("conf/stitch.conf.bak", kTemplate);
  root.Write("conf/sysno", "3");
  // A missing slot is copied from the template, which counts as a reset.
  store.LoadConfig();
  EXPECT_TRUE(store.confreset);
  EXPECT_TRUE(root.Exists("conf/stitch3.conf"));
  EXPECT_EQ(store.ReadInt("machine.model"), 0);
  EXPECT_FLOAT_EQ(store.ReadFloat("Xres"), 238.0f);
}

TEST_F(ConfigStoreTest, SysnoNamingNoSlotUsesSlotOne) {
  root.Write("conf/stitch.conf.bak", kTemplate);
  root.Write("conf/stitch1.conf", kComplete);
  root.Write("conf/sysno", "9");
  store.LoadConfig();
  EXPECT_EQ(store.ReadInt("machine.model"), 1);
  EXPECT_FALSE(root.Exists("conf/stitch9.conf"));
}

TEST_F(ConfigStoreTest, LegacyModelNumbersAreMigrated) {
  struct Case {
    const char* old;  // "" for no model at all
    int model;
    int control;
    float xsign;
    float ysign;
  } cases[] = {
      {"0", 0, 0, 1, 1},   {"1", 1, 0, -1, 1},  {"2", 2, 0, 1, 1},    {"3", 5, 0, 1, 1},   {"4", 4, 0, 1, -1},
      {"5", 6, 0, -1, 1},  {"6", 7, 0, 1, 1},   {"7", 2, 1, 1, 1},    {"8", 0, 2, 1, 1},   {"9", 2, 2, 1, 1},
      {"10", 3, 0, -1, -1}, {"11", 3, 1, -1, -1}, {"12", 3, 2, -1, -1}, {"13", 0, 0, 1, 1}, {"", 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.old);
    const std::string model = *c.old ? std::string("machine.model=") + c.old + "\n" : "";
    // Each old number gives a model, a stitch control and the two axis signs; with old "4", for
    // example, the file's -200 and -210 become 200 and -210. Migration alone adds no REPAIRED
    // line.
    Load(1, "units=1\n" + model + "Xres=-200\nYres=-210\nsew.minips=1\nlast=x\n");
    EXPECT_TRUE(store.confreset);
    EXPECT_EQ(store.ReadInt("machine.model"), c.model);
    EXPECT_EQ(store.ReadInt("machine.stitchcontrol"), c.control);
    EXPECT_FLOAT_EQ(store.ReadFloat("Xres"), 200 * c.xsign);
    EXPECT_FLOAT_EQ(store.ReadFloat("Yres"), 210 * c.ysign);
    EXPECT_EQ(Count("REPAIRED"), 0);
    // Every other key keeps its value and its place.
    EXPECT_EQ(store.confnames[0], "units");
    EXPECT_EQ(store.confvalues[0], "1");
    const size_t at = std::find(store.confnames.begin(), store.confnames.end(), "sew.minips") - store.confnames.begin();
    ASSERT_LT(at + 1, store.confnames.size());
    EXPECT_EQ(store.confvalues[at], "1");
    EXPECT_EQ(store.confnames[at + 1], "last");
  }
}

TEST_F(ConfigStoreTest, OutOfRangeMachineValuesAreReset) {
  struct Case {
    const char* model;
    const char* control;
  } cases[] = {{"13", "1"}, {"-2", "1"}, {"4", "3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + "/" + c.control);
    // A model of 13 or -2, or a stitch control of 3, resets both values to 0, and model 0's signs
    // make Xres positive.
    Load(1, std::string("machine.model=") + c.model + "\nmachine.stitchcontrol=" + c.control +
                "\nXres=-200\nYres=-210\nsew.minips=1\n");
    EXPECT_TRUE(store.confreset);
    EXPECT_EQ(store.ReadInt("machine.model"), 0);
    EXPECT_EQ(store.ReadInt("machine.stitchcontrol"), 0);
    EXPECT_FLOAT_EQ(store.ReadFloat("Xres"), 200);
  }
}

// One table of the nine machine models serves the repair: model 8 keeps
// its number and signs, anything above becomes model 0.
TEST_F(ConfigStoreTest, RepairKeepsTheNineModelsAndResetsOthers) {
  Load(1, "machine.model=8\nmachine.stitchcontrol=1\nXres=200\nYres=200\n");
  EXPECT_EQ(store.ReadInt("machine.model"), 8);
  // Model 8 runs both axes the other way, so the stored positive resolutions become negative.
  EXPECT_FLOAT_EQ(store.ReadFloat("Xres"), -200);
  EXPECT_FLOAT_EQ(store.ReadFloat("Yres"), -200);
  Load(1, "machine.model=10\nmachine.stitchcontrol=1\nXres=200\nYres=200\n");
  EXPECT_EQ(store.ReadInt("machine.model"), 0);
  // The missing sew.minips is filled in from the template.
  EXPECT_FLOAT_EQ(store.ReadFloat("sew.minips"), 1.4f);
}

// A template without resolutions cannot give one: the default is signed,
// never the -1 of a missing key.
TEST_F(ConfigStoreTest, AResolutionNoneCanGiveIsTheDefaultWithTheModelsSign) {
  root.Write("conf/stitch.conf.bak", "machine.model=0\nsew.minips=1.4\nENDOFCRITICAL=\n");
  root.Write("conf/sysno", "1");
  root.Write("conf/stitch1.conf", "machine.model=3\nmachine.stitchcontrol=0\n");
  store.LoadConfig();
  // Neither the slot nor the template has a resolution, so 238 is used and signed for model 3.
  EXPECT_FLOAT_EQ(store.ReadFloat("Xres"), -238);
  EXPECT_FLOAT_EQ(store.ReadFloat("Yres"), -238);
}

TEST_F(ConfigStoreTest, MissingCriticalKeysAreRepairedBetweenDatedMarks) {
  // sew.minips is appended after the existing keys between REPAIRED and ENDOFREPAIR lines with the
  // same date in a form like "12/31/1999".
  Load(1, "machine.model=3\nmachine.stitchcontrol=0\nXres=250\nYres=260\nextra=1\n");
  EXPECT_TRUE(store.confreset);
  const std::vector<std::string> names(store.confnames.end() - 3, store.confnames.end());
  EXPECT_EQ(names, (std::vector<std::string>{"REPAIRED", "sew.minips", "ENDOFREPAIR"}));
  EXPECT_FALSE(store.ConfExists("units"));  // after the marker: never repaired
  EXPECT_FLOAT_EQ(store.ReadFloat("sew.minips"), 1.4f);
  EXPECT_EQ(store.ReadStr("REPAIRED", ""), store.ReadStr("ENDOFREPAIR", ""));
  EXPECT_EQ(store.ReadStr("REPAIRED", "").size(), 10u);
  EXPECT_EQ(store.ReadStr("REPAIRED", "")[2], '/');
  // Model 3 runs both axes the other way; no resolution was lost, so no
  // recalibration.
  EXPECT_FLOAT_EQ(store.ReadFloat("Xres"), -250);
  EXPECT_FLOAT_EQ(store.ReadFloat("Yres"), -260);
  EXPECT_NE(root.Read("conf/stitch1.conf").find("REPAIRED="), std::string::npos);
}

TEST_F(ConfigStoreTest, LostResolutionForcesRecalibration) {
  Load(1, "machine.model=3\nmachine.stitchcontrol=0\nYres=260\nsew.minips=1\n");
  // Xres was lost, so both resolutions are set to 238 without model 3's signs and Yres's 260 is
  // dropped.
  EXPECT_FLOAT_EQ(store.ReadFloat("Xres"), 238);
  EXPECT_FLOAT_EQ(store.ReadFloat("Yres"), 238);
}

TEST_F(ConfigStoreTest, RepairAfterAnEarlierResetHasNoRepairedLine) {
  // Model 9 is out of range and resets; the keys added in the same load get only the ENDOFREPAIR
  // line.
  Load(1, "machine.model=9\nXres=250\nYres=260\n");
  EXPECT_EQ(Count("REPAIRED"), 0);
  EXPECT_EQ(Count("ENDOFREPAIR"), 1);
  EXPECT_TRUE(store.ConfExists("sew.minips"));
}

TEST_F(ConfigStoreTest, TwoRepairsLeaveTwoRepairedLines) {
  Load(1, "machine.model=1\nmachine.stitchcontrol=0\nXres=250\nYres=260\n");
  std::string slot = root.Read("conf/stitch1.conf");
  // Lose the repaired key again.
  slot.replace(slot.find("sew.minips"), 3, "old");
  root.Write("conf/stitch1.conf", "REPAIRED=12/31/1999\n" + slot);
  store.LoadConfig();
  // The prepended line, the first repair's line and the new one make three; ReadStr returns the
  // first, the oldest date.
  EXPECT_EQ(Count("REPAIRED"), 3);
  EXPECT_EQ(store.ReadStr("REPAIRED", ""), "12/31/1999");
}

TEST_F(ConfigStoreTest, WithoutTemplateNothingIsRepaired) {
  root.Write("conf/sysno", "1");
  root.Write("conf/stitch1.conf", "machine.model=3\nmachine.stitchcontrol=0\nXres=250\n");
  // Without a template there is nothing to compare with: Yres stays missing and the store is not
  // marked changed.
  store.LoadConfig();
  EXPECT_FALSE(store.ConfExists("Yres"));
  EXPECT_FLOAT_EQ(store.ReadFloat("Xres"), 250);
  EXPECT_FALSE(store.conftainted);
}

TEST_F(ConfigStoreTest, MissingWorkingFileLeavesTheStoreEmpty) {
  root.Write("conf/sysno", "1");
  // With no slot, no template and no working file the store stays empty and numeric reads give -1.
  store.LoadConfig();
  EXPECT_TRUE(store.confnames.empty());
  EXPECT_EQ(store.ReadInt("machine.model"), -1);
}

TEST_F(ConfigStoreTest, WriteWithNothingChangedTouchesNoFile) {
  Load(1, kComplete);
  std::filesystem::remove(root.Path("conf/stitch.conf"));
  // While conftainted is false, WriteConfig returns 0 without writing, so the removed file is not
  // created again.
  EXPECT_EQ(store.WriteConfig(), 0);
  EXPECT_FALSE(root.Exists("conf/stitch.conf"));
}

// Files in conf/ other than the store's own: a failed write leaves no
// temporary behind.
std::vector<std::string> Listing(const TempRoot& root) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(root.Path("conf")))
    names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(ConfigStoreTest, FailedWriteOfTheStoreLosesNothing) {
  Load(1, kComplete);
  const auto before = Listing(root);
  // A 4096-character value, far beyond the 64-byte file size limit set below.
  store.SetStr("machine.model", std::string(4096, '7'));

  // Writes beyond 64 bytes fail as on a full disk.
  auto oldhandler = signal(SIGXFSZ, SIG_IGN);
  rlimit old;
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 64;
  setrlimit(RLIMIT_FSIZE, &small);
  const int result = store.WriteConfig();
  // The limit and the handler are restored at once, so the checks and the second write below run
  // normally.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldhandler);

  EXPECT_EQ(result, -1);
  EXPECT_TRUE(store.conftainted);
  // The failed write leaves both files with their old content, keeps the store marked changed and
  // leaves no extra file in conf/.
  EXPECT_EQ(root.Read("conf/stitch.conf"), kComplete);
  EXPECT_EQ(root.Read("conf/stitch1.conf"), kComplete);
  EXPECT_EQ(Listing(root), before);

  // Once the disk takes it again the next write goes through.
  EXPECT_EQ(store.WriteConfig(), 0);
  EXPECT_EQ(store.ReadStr("machine.model", "").size(), 4096u);
  EXPECT_EQ(root.Read("conf/stitch1.conf"), root.Read("conf/stitch.conf"));
}

TEST_F(ConfigStoreTest, FailedWriteOfTheSlotKeepsTheStoreMarkedChanged) {
  Load(1, kComplete);
  std::filesystem::remove(root.Path("conf/stitch1.conf"));
  // A folder holding an entry now takes the slot's place, so the slot cannot be written over.
  std::filesystem::create_directories(root.Path("conf/stitch1.conf/blocked"));
  store.SetInt("machine.model", 2);
  EXPECT_EQ(store.WriteConfig(), -1);
  // The working file may already be written, but the failed slot write returns -1 and keeps
  // conftainted set, so a later write tries again.
  EXPECT_TRUE(store.conftainted);
  EXPECT_TRUE(std::filesystem::is_directory(root.Path("conf/stitch1.conf")));
}

}  // namespace

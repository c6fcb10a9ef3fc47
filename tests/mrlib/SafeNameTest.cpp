/*
 * Tests the name and path guards in mrlib. safefilename turns any text into one harmless path
 * component, and liesinside judges containment on the resolved path. pathinside joins a sanitized
 * name to a folder or refuses with an empty string. storableasname accepts only names that could
 * be kept as typed, and datestamp formats a local-time suffix. Most cases sit in tables checked in
 * a loop, with the input streamed into each failure message.
 */
#include "mrlib/SafeName.h"

#include <gtest/gtest.h>

#include "mrlib/DateStamp.h"

namespace {

TEST(SafeFileName, NamesBecomeOneHarmlessComponent) {
  struct Case {
    const char* name;
    const char* expected;
  };
  // From the table: each '/' becomes '-', control bytes and DEL are dropped, and leading dots are
  // stripped; "../../etc/passwd" becomes "..-..-etc-passwd", then "-..-etc-passwd". A name made
  // only of dots or control bytes ends up empty.
  const Case cases[] = {
      {"Star", "Star"},
      {"My Stars (2)", "My Stars (2)"},
      {"a;touch pwned", "a;touch pwned"},  // shell bytes are plain bytes in a name
      {"Rosé", "Rosé"},
      {"Feathers/Roses", "Feathers-Roses"},
      {"../../etc/passwd", "-..-etc-passwd"},
      {"/abs", "-abs"},
      {".hidden", "hidden"},
      {"...x", "x"},
      {"line\nbreak\ttab\x7f", "linebreaktab"},
      {"\x1b[31mred", "[31mred"},
      {".", ""},
      {"..", ""},
      {"", ""},
      {"\n\r", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(mrlib::safefilename(c.name), c.expected) << c.name;
}

TEST(SafeFileName, LongNamesAreCutWithoutSplittingACharacter) {
  // 300 bytes are cut down to kMaxSafeNameBytes.
  EXPECT_EQ(mrlib::safefilename(std::string(300, 'a')), std::string(mrlib::kMaxSafeNameBytes, 'a'));
  // "é" is two bytes; 199 'a' put its first byte at the limit.
  const std::string cut = mrlib::safefilename(std::string(199, 'a') + "é" + "tail");
  // The whole two-byte character goes, and the tail after it goes with it, rather than leaving
  // half a character.
  EXPECT_EQ(cut, std::string(199, 'a'));
}

TEST(LiesInside, JudgesTheResolvedPath) {
  struct Case {
    const char* path;
    const char* folder;
    bool inside;
  };
  // Paths are resolved before comparing: doubled slashes and "." vanish and ".." is applied.
  // Matching is by whole components, so "AB" is not inside "A". A folder is not inside itself, and
  // a relative path never matches an absolute folder.
  const Case cases[] = {
      {"userdata/quilts/A/x.vlq", "userdata/quilts/A", true},
      {"userdata/quilts/A/x.vlq", "userdata/quilts/A/", true},
      {"userdata/quilts//A/./x.vlq", "userdata/quilts/A", true},
      {"userdata/quilts/A", "userdata/quilts/A/", false},
      {"userdata/quilts/A/../B/x.vlq", "userdata/quilts/A", false},
      {"userdata/quilts/A/../../x", "userdata/quilts", false},
      {"userdata/quilts/AB/x", "userdata/quilts/A", false},
      {"../userdata/quilts/A/x", "userdata/quilts/A", false},
      {"/root/marlo/x", "root/marlo", false},
      {"/root/marlo/x", "/root/marlo", true},
      {"", "userdata", false},
  };
  for (const Case& c : cases) EXPECT_EQ(mrlib::liesinside(c.path, c.folder), c.inside) << c.path << " in " << c.folder;
}

TEST(PathInside, JoinsACheckedNameOrRefuses) {
  EXPECT_EQ(mrlib::pathinside("userdata/quilts/A", "Star.vlq"), "userdata/quilts/A/Star.vlq");
  // "../Star.vlq" is sanitized to "-Star.vlq", so it stays in the folder. The folder's trailing
  // slash does not double.
  EXPECT_EQ(mrlib::pathinside("userdata/quilts/A/", "../Star.vlq"), "userdata/quilts/A/-Star.vlq");
  // A name that sanitizes to nothing is refused rather than yielding the folder itself.
  EXPECT_EQ(mrlib::pathinside("userdata/quilts/A", ".."), "");
  EXPECT_EQ(mrlib::pathinside("userdata/quilts/A", ""), "");
}

// The extension goes on after the name is made safe: it keeps its dot,
// survives the cut, and a name with nothing left takes the stand-in name.
TEST(SafeFileName, ExtensionGoesOnTheSafeName) {
  const struct {
    std::string name, expected;
  } cases[] = {
      {"Star", "Star.vlq"},
      {".", "Unnamed.vlq"},
      {"..", "Unnamed.vlq"},
      {"", "Unnamed.vlq"},
      {"..Star", "Star.vlq"},
      {"a/b", "a-b.vlq"},
      {std::string(300, 'a'), std::string(mrlib::kMaxSafeNameBytes, 'a') + ".vlq"},
  };
  // The 300-byte case shows the cut applies to the name alone; ".vlq" is added after it.
  for (const auto& c : cases) EXPECT_EQ(mrlib::safefilename(c.name, ".vlq"), c.expected) << "'" << c.name << "'";
  EXPECT_EQ(mrlib::pathinside("userdata/quilts/A", "..", ".vlq"), "userdata/quilts/A/Unnamed.vlq");
}

TEST(StorableAsName, OnlyNamesKeptAsTypedPass) {
  const struct {
    std::string name;
    bool storable;
  } cases[] = {
      {"Garden", true},          {"  Star ", true},       {"a.b-c 1", true},      {std::string(100, 'x'), true},
      {"", false},               {"   ", false},          {".", false},           {"..", false},
      {".hidden", false},        {"a/b", false},          {"tab\there", false},   {std::string(101, 'x'), false},
  };
  // A storable name may have spaces inside and around it. It may not be blank, start with a dot,
  // contain '/' or a tab, or run past 100 bytes.
  for (const auto& c : cases) EXPECT_EQ(mrlib::storableasname(c.name), c.storable) << "'" << c.name << "'";
}

TEST(DateStamp, FormatsMonthDayYearHourMinute) {
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so these fields mean March 5, 2024.
  t.tm_year = 2024 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 9;
  t.tm_min = 7;
  // The stamp starts with a space. Month and day are unpadded, the hour is space-padded to two
  // places and the minute is zero-padded.
  EXPECT_EQ("Star" + mrlib::datestamp(t) + ".vlq", "Star 3-5-2024  9h 07m.vlq");
  t.tm_year = 2025 - 1900;
  t.tm_mon = 10;
  t.tm_mday = 12;
  t.tm_hour = 14;
  t.tm_min = 5;
  EXPECT_EQ(mrlib::datestamp(t), " 11-12-2025 14h 05m");
}

TEST(DateStamp, UsesLocalTime) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // The time_t overload must give the same text as the local broken-down time.
  localtime_r(&now, &local);
  EXPECT_EQ(mrlib::datestamp(now), mrlib::datestamp(local));
}

}  // namespace

/*
 * Checks the application's recycle bin and its quilt work-in-progress flag writer against a
 * throw-away program root. Make writes each file with its own relative path as its contents and
 * sets its save time `age` seconds back, so a test can tell which source file landed in the bin by
 * reading it, and cleaning can order files by save time. QuiltBytes builds a quilt header whose
 * flag byte sits right after two length-prefixed strings, so WriteWIP can be checked byte for
 * byte, both when it should change that byte and when it should leave a file untouched.
 */
#include <gtest/gtest.h>
#include <sys/time.h>

#include <cstdint>
#include <filesystem>

#include "app/DideveRid.h"
#include "support/TempRoot.h"

namespace {

class RecycleBinTest : public ::testing::Test {
 protected:
  // A library file last saved `age` seconds ago.
  std::string Make(const std::string& relative, int age = 0) {
    // The contents are the relative path itself, so reading a stored file tells which source file
    // was moved there.
    root.Write(relative, relative);
    timeval times[2];
    gettimeofday(&times[0], nullptr);
    // Access and modification times both go back by `age`; with age 1000 the file reads as saved a
    // thousand seconds ago.
    times[0].tv_sec -= age;
    times[1] = times[0];
    utimes(root.Path(relative).c_str(), times);
    return root.Path(relative);
  }
  size_t CountIn(const std::string& relative) {
    size_t n = 0;
    // Counts every entry in the folder, subfolders included; the directory iterator throws if the
    // folder does not exist.
    for (auto it = std::filesystem::directory_iterator(root.Path(relative));
         it != std::filesystem::directory_iterator(); ++it)
      ++n;
    return n;
  }

  testsupport::TempRoot root;
  DideveRid app;
};

// Both rose.vlp and rose.1.vlp are taken, so the expected name is rose.2.vlp, and its contents
// show it is the file from Flowers.
TEST_F(RecycleBinTest, TakenNamesGetTheNextNumber) {
  Make("userdata/patterns/Recycle Bin/rose.vlp");
  Make("userdata/patterns/Recycle Bin/rose.1.vlp");
  const std::string rose = Make("userdata/patterns/Flowers/rose.vlp");
  app.MoveToRecycleBin(rose, RecycleBinType::Pattern);
  EXPECT_FALSE(std::filesystem::exists(rose));
  EXPECT_EQ(root.Read("userdata/patterns/Recycle Bin/rose.2.vlp"),
            "userdata/patterns/Flowers/rose.vlp");
}

TEST_F(RecycleBinTest, BinsAreChosenByTypeAndMadeOnFirstUse) {
  struct Case {
    int type;
    const char* file;
    // `type` is a plain int so that 7, which names no bin type, can be passed through the cast
    // below; it is expected to land in the quilt bin. The quilt's " (IN PROGRESS)" suffix is
    // dropped from its stored name, and the .dxf pattern is stored as .vlp.
    const char* stored;
  } cases[] = {
      {RecycleBinType::Block, "userdata/blocks/Mine/star.vlb", "userdata/blocks/Recycle Bin/star.vlb"},
      {RecycleBinType::Quilt, "userdata/quilts/Work In Progress/Log (IN PROGRESS).vlq",
       "userdata/quilts/Recycle Bin/Log.vlq"},
      {7, "userdata/quilts/A/ab.vlq", "userdata/quilts/Recycle Bin/ab.vlq"},
      {RecycleBinType::Pattern, "userdata/patterns/A/x.dxf", "userdata/patterns/Recycle Bin/x.vlp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    app.MoveToRecycleBin(Make(c.file), static_cast<RecycleBinType::RecycleBinType>(c.type));
    EXPECT_EQ(root.Read(c.stored), c.file);
  }
}

TEST_F(RecycleBinTest, TooShortNamesStayWhereTheyAre) {
  const std::string shortname = Make("a.vl");
  // The call gets the bare name rather than the full path; the file must stay put and no pattern
  // bin may be created.
  app.MoveToRecycleBin("a.vl", RecycleBinType::Pattern);
  EXPECT_TRUE(std::filesystem::exists(shortname));
  EXPECT_FALSE(root.Exists("userdata/patterns/Recycle Bin"));
}

TEST_F(RecycleBinTest, QuiltBinKeepsTheTwentyLastSavedLongestAgo) {
  // Ages 1000 to 1019 seconds make the twenty bin files older than the quilt moved in later, which
  // is only 10 seconds old.
  for (int i = 0; i < 20; ++i)
    Make("userdata/quilts/Recycle Bin/q" + std::to_string(i) + ".vlq", 1000 + i);
  app.CleanRecycleBin(RecycleBinType::Quilt);
  EXPECT_EQ(CountIn("userdata/quilts/Recycle Bin"), 20u);

  // The moved quilt keeps its save time: the newest in the bin, so it goes.
  app.MoveToRecycleBin(Make("userdata/quilts/A/new.vlq", 10), RecycleBinType::Quilt);
  EXPECT_EQ(CountIn("userdata/quilts/Recycle Bin"), 20u);
  EXPECT_FALSE(root.Exists("userdata/quilts/Recycle Bin/new.vlq"));
}

TEST_F(RecycleBinTest, BinThatIsNoFolderIsLeftAlone) {
  // A plain file sits where the bin folder would be; cleaning must leave it and its contents as
  // they are.
  Make("userdata/blocks/Recycle Bin");
  app.CleanRecycleBin(RecycleBinType::Block);
  EXPECT_EQ(root.Read("userdata/blocks/Recycle Bin"), "userdata/blocks/Recycle Bin");
}

// A quilt file with the given name, description and flag, and a body.
std::string QuiltBytes(const std::string& name, const std::string& description, char flag) {
  // A 16-byte magic field opens the header, followed by the name and the description.
  std::string bytes = "MarloV1         ";
  auto length = [&](const std::string& text) {
    // Each string gets a two-byte length, low byte first; the 319-character description below
    // gives 63 and then 1.
    bytes += char(text.size() & 0xFF);
    bytes += char(text.size() >> 8);
    bytes += text;
  };
  length(name);
  length(description);
  // The flag lies 10 bytes after the description: for "Star" with no description that is 16 + 2 +
  // 4 + 2 + 10 = offset 34.
  bytes += " \x01" + std::string(8, '\x7F') + flag + "     ";
  // The explicit length of 8 keeps the embedded NUL, which a plain C-string constructor would cut
  // off.
  bytes += std::string("body\0W W", 8);
  return bytes;
}

// The long description crosses 256 bytes, so the high length byte must be read; the last case
// writes the flag it already holds.
TEST_F(RecycleBinTest, WipFlagChangesOnlyItsByte) {
  struct Case {
    std::string name, description;
    char from, to;
  } cases[] = {
      {"Log Cabin", "A long description " + std::string(300, 'd'), ' ', 'W'},
      {"Star", "", 'W', ' '},
      {"", "", 'W', 'W'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    root.Write("q.vlq", QuiltBytes(c.name, c.description, c.from));
    app.WriteWIP(root.Path("q.vlq"), c.to);
    EXPECT_EQ(root.Read("q.vlq"), QuiltBytes(c.name, c.description, c.to));
  }
}

TEST_F(RecycleBinTest, WipFlagRefusesWhatIsNoQuilt) {
  std::string shortquilt = QuiltBytes("Star", "", ' ');
  shortquilt.resize(16 + 2 + 4 + 2 + 10);  // ends right before the flag
  std::string wrongmagic = QuiltBytes("Star", "", ' ');
  wrongmagic[0] = 'X';
  // A file cut off right before the flag, one with a wrong magic byte, one whose name length
  // 0xFFFF runs past the end, and an empty file must each stay byte for byte as they were.
  const std::string files[] = {shortquilt, wrongmagic, "MarloV1         \xFF\xFF", ""};
  for (const std::string& bytes : files) {
    root.Write("q.vlq", bytes);
    app.WriteWIP(root.Path("q.vlq"), 'W');
    EXPECT_EQ(root.Read("q.vlq"), bytes);
  }
  // Writing the flag to a file that does not exist must not create it.
  app.WriteWIP(root.Path("missing.vlq"), 'W');
  EXPECT_FALSE(root.Exists("missing.vlq"));
}

}  // namespace

#include "mrlib/SafeName.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/TempRoot.h"

namespace {

TEST(SafeNameTest, UsableNamesComeBackUnchanged) {
  const std::string names[] = {"Flowers", "Work in progress", "  padded  ", "a.b", "x..", "Star @ Flowers",
                               std::string(100, 'n')};
  for (const std::string& name : names) EXPECT_EQ(mrlib::SafeName(name), name) << name;
}

TEST(SafeNameTest, NamesThatCannotBeFileNamesAreRefused) {
  const std::string names[] = {"", "   ", ".", "..", ".hidden", "a/b", "/", "../up", "tab\there",
                               std::string("nul\0x", 5), "line\n", std::string(101, 'n'), "del\x7f"};
  for (const std::string& name : names) EXPECT_EQ(mrlib::SafeName(name), "") << name;
}

TEST(SafeNameTest, PathsAreJudgedAfterResolvingDotsAndLinks) {
  testsupport::TempFolder folder("safename");
  const std::string lib = folder.path + "/patterns/";
  std::filesystem::create_directories(lib + "Mine");
  std::filesystem::create_directories(folder.path + "/elsewhere");
  ASSERT_EQ(symlink((folder.path + "/elsewhere").c_str(), (lib + "link").c_str()), 0);

  EXPECT_TRUE(mrlib::IsInsideFolder(lib + "Mine/Star.vlp", lib));
  EXPECT_TRUE(mrlib::IsInsideFolder(lib + "New", lib + "."));
  EXPECT_TRUE(mrlib::IsInsideFolder(lib + "Mine/../Other/x.vlp", lib));
  EXPECT_FALSE(mrlib::IsInsideFolder(lib, lib));
  EXPECT_FALSE(mrlib::IsInsideFolder(lib + ".", lib));
  EXPECT_FALSE(mrlib::IsInsideFolder(lib + "Mine/../../x.vlp", lib));
  EXPECT_FALSE(mrlib::IsInsideFolder(lib + "link/x.vlp", lib));
  EXPECT_FALSE(mrlib::IsInsideFolder(folder.path + "/patterns2/x", lib));
}

}  // namespace

/*
 * Tests the crash-safe file replacement in mrlib. writefilesafely writes a whole buffer in one
 * call, while SafeFile streams records and shows them only when commit is called. Each test starts
 * with a target holding "old contents" in a fresh temporary folder. Each test checks the file's
 * bytes and that the folder holds the target alone, so no temporary file survives success or
 * failure. Failure is forced with a missing folder and with a file size limit that stands in for a
 * full disk.
 */
#include "mrlib/safefile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/FileSizeLimit.h"
#include "support/TempRoot.h"

namespace {

class SafeFileTest : public ::testing::Test {
 protected:
  testsupport::TempRoot tmp;
  // tmp is declared above, so it is constructed first and can already build this path.
  const std::string target = tmp.Path("data/file.vlq");

  void SetUp() override { tmp.Write("data/file.vlq", "old contents"); }

  // Everything in the folder of the target: no temporary file may be left.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(tmp.Path("data")))
      names.push_back(entry.path().filename().string());
    return names;
  }
  void ExpectOldFileAlone() const {
    EXPECT_EQ(tmp.Read("data/file.vlq"), "old contents");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"file.vlq"});
  }
};

TEST_F(SafeFileTest, WholeBufferReplacesTheFile) {
  // The explicit length 9 keeps the embedded NUL; the literal alone would end after "new".
  EXPECT_EQ(mrlib::writefilesafely(target, std::string("new\0bytes", 9)), 0);
  EXPECT_EQ(tmp.Read("data/file.vlq"), std::string("new\0bytes", 9));
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"file.vlq"});

  // An empty buffer of length zero still creates the file.
  EXPECT_EQ(mrlib::writefilesafely(tmp.Path("data/other"), "", 0), 0);
  EXPECT_TRUE(tmp.Exists("data/other"));
  EXPECT_EQ(tmp.Read("data/other"), "");
}

TEST_F(SafeFileTest, StreamedRecordsAreCommittedTogether) {
  mrlib::SafeFile out(target);
  const uint32_t count = 2;
  // The expected bytes at the commit, "\2\0\0\0", are the count laid out little-endian.
  EXPECT_TRUE(out.write(&count, sizeof count));
  EXPECT_TRUE(out.write("ab"));
  EXPECT_EQ(tmp.Read("data/file.vlq"), "old contents") << "nothing shows before the commit";
  EXPECT_EQ(out.commit(), 0);
  EXPECT_EQ(tmp.Read("data/file.vlq"), std::string("\2\0\0\0ab", 6));
  EXPECT_FALSE(out.write("late")) << "a committed file takes no more writes";
  // A second commit fails and leaves the committed bytes untouched.
  EXPECT_EQ(out.commit(), -1);
  EXPECT_EQ(tmp.Read("data/file.vlq"), std::string("\2\0\0\0ab", 6));
}

TEST_F(SafeFileTest, WithoutCommitTheOldFileStays) {
  {
    mrlib::SafeFile out(target);
    out.write("half a record");
  }
  ExpectOldFileAlone();
}

TEST_F(SafeFileTest, KeepsThePermissionsOfTheReplacedFile) {
  chmod(target.c_str(), 0640);
  ASSERT_EQ(mrlib::writefilesafely(target, "x"), 0);
  struct stat st;
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  // The 07777 mask drops the file type bits, leaving the permission, setuid, setgid and sticky
  // bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(SafeFileTest, MissingFolderFails) {
  mrlib::SafeFile out(tmp.Path("nofolder/file"));
  EXPECT_FALSE(out.good());
  EXPECT_FALSE(out.write("x"));
  EXPECT_EQ(out.commit(), -1);
  EXPECT_FALSE(tmp.Exists("nofolder"));
}

// A write that fails at once (larger than the stream's buffer) and one that
// only fails when the buffer is flushed at the commit.
TEST_F(SafeFileTest, FullDiskKeepsTheOldFile) {
  for (size_t size : {size_t(200000), size_t(1500)}) {
    const std::string bytes(size, 'n');
    int result;
    {
      // The limit lives inside the block, so it is lifted again before the next size is tried.
      ScopedFileSizeLimit limit(1000);
      mrlib::SafeFile out(target);
      out.write(bytes);
      out.write("more");
      result = out.commit();
    }
    EXPECT_EQ(result, -1) << size;
    ExpectOldFileAlone();
  }
  ScopedFileSizeLimit limit(1000);
  // The one-call form must fail the same way, with the old file kept and its temporary removed.
  EXPECT_EQ(mrlib::writefilesafely(target, std::string(5000, 'w')), -1);
  ExpectOldFileAlone();
}

}  // namespace

/*
 * Exercises the mrlib::filesystem helpers against real files in a fresh temporary folder:
 * existence and size queries, bounded reads, directory listing, small integer files, shell
 * capture, file comparison, copying, removal and the descriptor-count warning of fopen. The
 * Filesystem fixture wraps testsupport::TempRoot so each test builds its tree with relative names,
 * while the functions under test always receive the absolute paths from Path. Several tests
 * capture stdout to check the library's log lines. Write failures are forced with /dev/full,
 * symlinks to it and a scoped file size limit rather than with a real full disk.
 */
#include "mrlib/filesystem.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/FileSizeLimit.h"
#include "support/TempRoot.h"

namespace fs = mrlib::filesystem;

namespace {

using Names = std::vector<std::string>;

// Each test gets its own TempRoot, so relative names never collide between tests.
class Filesystem : public ::testing::Test {
 protected:
  testsupport::TempRoot tmp;
  std::string Path(const std::string& relative) const { return tmp.Path(relative); }
  void Write(const std::string& relative, const std::string& content) const { tmp.Write(relative, content); }
  std::string Read(const std::string& relative) const { return tmp.Read(relative); }
  // std::filesystem::exists follows symlinks, so a link whose target is gone reports false here.
  bool Exists(const std::string& relative) const { return std::filesystem::exists(Path(relative)); }
  void MakeDir(const std::string& relative) const { std::filesystem::create_directories(Path(relative)); }
  // Only the link's own location is made relative to the temp root; the target is used exactly as
  // given, which lets tests point links at absolute folders or at /dev/full.
  void Link(const std::string& target, const std::string& relative) const {
    std::filesystem::create_symlink(target, Path(relative));
  }
  bool IsLink(const std::string& relative) const { return std::filesystem::is_symlink(Path(relative)); }
};

// The conventions checked: file_size gives -1 for a missing path and the byte count for a file,
// and a path made only of slashes, or an empty one, counts as nonexistent.
TEST_F(Filesystem, ExistenceTypeAndSize) {
  Write("d/file", "12345");
  const std::string dir = Path("d");
  struct Case {
    std::string path;
    bool exists, isdir;
    long size;
  };
  const Case cases[] = {
      {"/", false, false, -1},  // only slashes: nothing left to stat
      {"", false, false, -1},
      {dir, true, true, -1},  // size of a folder is whatever stat says; checked below
      {dir + "///", true, true, -1},
      {dir + "/file", true, false, 5},
      {dir + "/missing", false, false, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fs::exists(c.path), c.exists) << c.path;
    EXPECT_EQ(fs::is_directory(c.path), c.isdir) << c.path;
    // A folder's size depends on the filesystem, so folders are only checked for a non-negative
    // size further down.
    if (!c.isdir) {
      EXPECT_EQ(fs::file_size(c.path), c.size) << c.path;
    }
  }
  EXPECT_GE(fs::file_size(dir + "/"), 0);
  // Here a trailing slash follows a regular file, so stat fails; the expected -2 tells this case
  // apart from the -1 of a missing path.
  EXPECT_EQ(fs::file_size(dir + "/file/"), -2) << "stat of the path as given fails";
}

// The same files read by their first four bytes and whole up to four.
TEST_F(Filesystem, ReadStartAndReadWholeTakeWhatTheyMay) {
  // "long" has more than four bytes, so readstart returns its first four while readwhole reports
  // whole as false and returns no bytes at all.
  Write("long", "StitchV2........and more");
  Write("exact", "0123");
  Write("short", "012");
  Write("empty", "");
  MakeDir("folder");
  // A folder still counts as opened but yields no bytes and is never whole; a missing file is not
  // opened by either call.
  const struct {
    const char* name;
    bool opened;
    const char* start;
    bool whole;
    const char* bytes;
  } cases[] = {{"long", true, "Stit", false, ""},   {"exact", true, "0123", true, "0123"},
               {"short", true, "012", true, "012"}, {"empty", true, "", true, ""},
               {"folder", true, "", false, ""},     {"missing", false, "", false, ""}};
  for (const auto& c : cases) {
    const fs::FileStart start = fs::readstart(Path(c.name), 4);
    EXPECT_EQ(start.opened, c.opened) << c.name;
    EXPECT_EQ(start.bytes, c.start) << c.name;
    const fs::WholeFile file = fs::readwhole(Path(c.name), 4);
    EXPECT_EQ(file.opened, c.opened) << c.name;
    EXPECT_EQ(file.whole, c.whole) << c.name;
    EXPECT_EQ(file.bytes, c.bytes) << c.name;
  }
}

// Enough files that several threads share them, each file's start told apart
// by its own bytes, so a start put in another file's place shows.
TEST_F(Filesystem, ReadStartsKeepsEachFileInItsPlace) {
  std::vector<std::string> names;
  std::vector<fs::FileStart> expected;
  // Rows with i % 97 == 5 are never written, rows with i % 89 == 3 get only three bytes, and the
  // rest get six digits plus a tail. The 97 test runs first, so it wins wherever both match. For
  // example, i = 3 writes "000" (the first three characters of "000021"), and i = 5 has no file.
  for (int i = 0; i < 3000; ++i) {
    char name[16], bytes[16];
    snprintf(name, sizeof name, "f%04d", i);
    // i * 7 stays at most 20993, so six zero-padded digits always fit, and each file's start is
    // distinct.
    snprintf(bytes, sizeof bytes, "%06d", i * 7);
    names.push_back(name);
    fs::FileStart start;
    if (i % 97 == 5) {
      start.opened = false;  // never written
    } else if (i % 89 == 3) {
      start = {true, std::string(bytes, 3)};
      Write(name, start.bytes);
    } else {
      start = {true, bytes};
      Write(name, std::string(bytes) + "rest of the file");
    }
    expected.push_back(start);
  }
  // The limit of 6 equals the digit count, so full files come back as exactly their digits and
  // short files as their three bytes.
  const std::vector<fs::FileStart> starts = fs::readstarts(Path(""), names, 6);
  ASSERT_EQ(starts.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(starts[i].opened, expected[i].opened) << names[i];
    EXPECT_EQ(starts[i].bytes, expected[i].bytes) << names[i];
  }
  EXPECT_TRUE(fs::readstarts(Path(""), {}, 6).empty());
  // A missing folder still yields one entry per name, each one not opened.
  const std::vector<fs::FileStart> nofolder = fs::readstarts(Path("missing"), {"f0000"}, 6);
  ASSERT_EQ(nofolder.size(), 1u);
  EXPECT_FALSE(nofolder[0].opened);
}

TEST(FilesystemLeaf, RemovesOneTrailingSlash) {
  struct Case {
    const char *path, *leaf;
  };
  // Exactly one trailing slash is removed before the part after the last slash is taken, so
  // "a/b//" becomes "a/b/" and its leaf is empty.
  const Case cases[] = {{"a/b/", "b"}, {"a/b//", ""}, {"name", "name"}, {"", ""}, {"/", ""}, {"/x/y.vlp", "y.vlp"}};
  for (const Case& c : cases) EXPECT_EQ(fs::leaf(c.path), c.leaf) << c.path;
}

TEST_F(Filesystem, ListdirOfEmptyArgumentOrFile) {
  Write("file", "x");
  testing::internal::CaptureStdout();
  // From its use below, the second flag asks for full paths and the third for recursion. An empty
  // argument returns nothing and logs nothing, while a plain file is named in a log line.
  EXPECT_TRUE(fs::listdir("", true, true).empty());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  testing::internal::CaptureStdout();
  EXPECT_TRUE(fs::listdir(Path("file"), true, false).empty());
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "mrlib::filesystem::listdir '" + Path("file") + "' is not a directory.\n");
}

TEST_F(Filesystem, ListdirRecursiveIsPreOrder) {
  Write("d/x", "1");
  Write("d/s/y", "2");
  Write("d/s/z", "3");

  Names bare = fs::listdir(Path("d"), false, true);
  ASSERT_EQ(bare.size(), 4u);
  auto s = std::find(bare.begin(), bare.end(), "s");
  ASSERT_NE(s, bare.end());
  // Readdir order is not fixed, so only the pre-order rule is checked: the subfolder's two entries
  // come right after "s", in either order.
  EXPECT_TRUE((s[1] == "y" && s[2] == "z") || (s[1] == "z" && s[2] == "y")) << "subfolder entries follow it";

  Names full = fs::listdir(Path("d"), true, true);
  std::sort(full.begin(), full.end());
  EXPECT_EQ(full, (Names{Path("d/s"), Path("d/s/y"), Path("d/s/z"), Path("d/x")}));

  // A trailing slash on the folder is accepted, and without recursion only the top-level names
  // appear.
  Names flat = fs::listdir(Path("d/"), false, false);
  std::sort(flat.begin(), flat.end());
  EXPECT_EQ(flat, (Names{"s", "x"}));
}

TEST_F(Filesystem, ListdirFollowsLinkedFoldersButNotBackIntoItself) {
  Write("outside/o", "1");
  Write("d/x", "2");
  Link(Path("outside"), "d/linked");
  Link(Path("d"), "d/loop");

  // "linked" is entered and yields "o", while "loop" points back at d and is listed but not
  // entered, so exactly four names come back.
  Names full = fs::listdir(Path("d"), false, true);
  std::sort(full.begin(), full.end());
  EXPECT_EQ(full, (Names{"linked", "loop", "o", "x"}));
}

TEST_F(Filesystem, ReadFileToInt) {
  struct Case {
    const char* content;
    int value;
  };
  // The result is the leading integer of the first line, so "12abc" gives 12, "-7\n99" gives -7
  // and "letters" gives 0. An empty file gives -2.
  const Case cases[] = {
      {"", -2}, {"12abc\n", 12}, {"letters", 0}, {"-7\n99", -7}, {"42", 42},
  };
  for (const Case& c : cases) {
    Write("n", c.content);
    EXPECT_EQ(fs::readfiletoint(Path("n")), c.value) << c.content;
  }
  // A 300-digit first line gives -2, like the empty file, and a missing file gives -1, so these
  // failures stay distinguishable from a parsed value.
  Write("n", std::string(300, '1') + "\n");
  EXPECT_EQ(fs::readfiletoint(Path("n")), -2) << "first line too long";
  EXPECT_EQ(fs::readfiletoint(Path("missing")), -1);
}

TEST_F(Filesystem, WriteIntToFile) {
  Write("n", "a much longer old content");
  // The file is truncated, so the old and longer content leaves no tail after "-315".
  EXPECT_EQ(fs::writeinttofile(Path("n"), -315), 0);
  EXPECT_EQ(Read("n"), "-315");
  testing::internal::CaptureStdout();
  EXPECT_EQ(fs::writeinttofile(Path("nofolder/n"), 3), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "fs::writefiletoint(" + Path("nofolder/n") + ", 3) Failed\n");
  // /dev/full accepts the open but fails the write, so the -1 must come from checking the write
  // itself.
  EXPECT_EQ(fs::writeinttofile("/dev/full", 3), -1) << "a failed write is no success";
}

TEST(FilesystemShell, RunProcToString) {
  // The second argument limits the lines kept: 1 keeps the first line without its newline, and 0
  // keeps the whole output unchanged.
  EXPECT_EQ(fs::runproctostring("printf 'one\\ntwo\\n'", 1), "one");
  EXPECT_EQ(fs::runproctostring("printf 'one\\ntwo\\n'", 0), "one\ntwo\n");
  EXPECT_EQ(fs::runproctostring("printf abc", 1), "abc");
  // A 5000-byte output must arrive complete.
  EXPECT_EQ(fs::runproctostring("head -c 5000 /dev/zero | tr '\\0' x", 0), std::string(5000, 'x'));
  EXPECT_EQ(fs::runproctostring("true", 0), "");
}

TEST(FilesystemShell, RunProcToInt) {
  EXPECT_EQ(fs::runproctoint("echo 42", false), 42);
  EXPECT_EQ(fs::runproctoint("echo -3 apples", false), -3);
  // A command that prints nothing gives -1.
  EXPECT_EQ(fs::runproctoint("true", false), -1);
}

TEST_F(Filesystem, StreamState) {
  std::ifstream in;
  EXPECT_EQ(fs::fstreamstate(in), "[Stream Good]");
  Write("one", "1");
  in.open(Path("one"));
  std::string word;
  in >> word >> word;
  EXPECT_EQ(fs::fstreamstate(in), "[EOF, FAIL]");
  // clear(state) replaces the whole state with the given bits, so only EOF remains.
  in.clear(std::ios::eofbit);
  EXPECT_EQ(fs::fstreamstate(in), "[EOF]");
  // Only badbit is set, yet FAIL is expected as well; std::ios::fail() is true whenever badbit is
  // set.
  in.clear(std::ios::badbit);
  EXPECT_EQ(fs::fstreamstate(in), "[FAIL, BAD]");
}

TEST_F(Filesystem, CompareFiles) {
  Write("empty1", "");
  Write("empty2", "");
  // The 40000 equal bytes put the only difference at the very end. Files of different lengths and
  // a missing file on either side all give -1.
  Write("a", std::string(40000, 'q') + "1");
  Write("b", std::string(40000, 'q') + "2");
  Write("c", std::string(40000, 'q') + "1");
  Write("short", "q");
  struct Case {
    const char *a, *b;
    int result;
  };
  const Case cases[] = {
      {"empty1", "empty2", 0}, {"a", "c", 0},      {"a", "b", -1},
      {"a", "short", -1},      {"a", "missing", -1}, {"missing", "a", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(fs::compare_files(Path(c.a), Path(c.b)), c.result) << c.a << " " << c.b;
}

TEST_F(Filesystem, CopyFileChecksItsWrites) {
  Write("src", std::string(100000, 'z'));
  EXPECT_EQ(fs::copy_file(Path("src"), Path("dst")), 0);
  EXPECT_EQ(fs::compare_files(Path("src"), Path("dst")), 0);
  EXPECT_EQ(fs::copy_file(Path("missing"), Path("dst2")), -1);
  // A missing source leaves no empty destination file behind.
  EXPECT_FALSE(Exists("dst2"));
  EXPECT_EQ(fs::copy_file(Path("src"), Path("nofolder/dst")), -1);
  EXPECT_EQ(fs::copy_file(Path("src"), "/dev/full"), -1) << "a full disk is no success";
}

TEST_F(Filesystem, RemoveAllEmptiesTheFolder) {
  Write("d/a", "1");
  Write("d/s/b", "2");
  MakeDir("d/s/t/u");
  // With false the folder is emptied but kept, and with true it goes too. A missing path still
  // returns 0.
  EXPECT_EQ(fs::remove_all(Path("d"), false), 0);
  EXPECT_TRUE(Exists("d"));
  EXPECT_TRUE(fs::listdir(Path("d"), false, true).empty());
  EXPECT_EQ(fs::remove_all(Path("d"), true), 0);
  EXPECT_FALSE(Exists("d"));
  EXPECT_EQ(fs::remove_all(Path("missing"), true), 0);
}

TEST_F(Filesystem, RemoveAllRemovesLinksNotTheirTargets) {
  Write("outside/keep", "precious");
  Write("outside/sub/keep2", "precious");
  Write("tree/own", "x");
  Link(Path("outside"), "tree/dirlink");
  Link(Path("outside/keep"), "tree/filelink");
  Link(Path("outside/sub"), "tree/deeper");  // a link that would lead further down
  // Links inside the tree, including one to a folder with further content, are removed as links;
  // their targets and everything below them survive.
  EXPECT_EQ(fs::remove_all(Path("tree"), true), 0);
  EXPECT_FALSE(Exists("tree"));
  EXPECT_EQ(Read("outside/keep"), "precious");
  EXPECT_EQ(Read("outside/sub/keep2"), "precious");
}

TEST_F(Filesystem, RemoveDirKeepsWhatItIsNotAskedToRemove) {
  Write("d/file", "1");
  Write("d/sub/inner", "2");
  // With the flags true, false, plain files go but the subfolder stays. rmdir of d then fails, yet
  // the call still returns 0.
  EXPECT_EQ(fs::removedir(Path("d"), true, false), 0);
  EXPECT_FALSE(Exists("d/file"));
  EXPECT_TRUE(Exists("d/sub/inner"));
  EXPECT_TRUE(Exists("d")) << "rmdir fails while the subfolder is left";

  // With both flags false, nothing is removed.
  EXPECT_EQ(fs::removedir(Path("d"), false, false), 0);
  EXPECT_TRUE(Exists("d/sub/inner"));
  EXPECT_EQ(fs::removedir(Path("d"), true, true), 0);
  EXPECT_FALSE(Exists("d"));
  // Unlike remove_all, removedir returns -1 for a folder that is already gone.
  EXPECT_EQ(fs::removedir(Path("d"), true, true), -1);
}

TEST_F(Filesystem, RemoveDirRemovesLinksNotTheirTargets) {
  Write("outside/keep", "precious");
  MakeDir("tree");
  Link(Path("outside"), "tree/dirlink");
  EXPECT_EQ(fs::removedir(Path("tree"), true, true), 0);
  EXPECT_FALSE(Exists("tree"));
  EXPECT_EQ(Read("outside/keep"), "precious");
}

TEST_F(Filesystem, CopyDirContentsCopiesTheTree) {
  Write("from/a", "A");
  Write("from/s/b", "B");
  EXPECT_EQ(fs::copy_dir_contents(Path("from"), Path("to"), false, false, true), 0);
  EXPECT_EQ(Read("to/a"), "A");
  EXPECT_EQ(Read("to/s/b"), "B");
  EXPECT_TRUE(Exists("from/s/b"));

  // With the last flag false, only top-level files are copied and no subfolder is created.
  EXPECT_EQ(fs::copy_dir_contents(Path("from"), Path("flat"), false, false, false), 0);
  EXPECT_TRUE(Exists("flat/a"));
  EXPECT_FALSE(Exists("flat/s"));
}

TEST_F(Filesystem, CopyDirContentsCannotStart) {
  Write("from/a", "A");
  Write("afile", "x");
  testing::internal::CaptureStdout();
  // A destination whose parent is missing fails, and the log names the directory problem.
  EXPECT_EQ(fs::copy_dir_contents(Path("from"), Path("noparent/to"), false, false, false), -1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("exists but is not a directory, cannot copy."),
            std::string::npos);
  EXPECT_EQ(fs::copy_dir_contents(Path("from"), Path("afile"), false, false, false), -1);
  // A missing source fails before anything is created at the destination.
  EXPECT_EQ(fs::copy_dir_contents(Path("missing"), Path("to"), false, false, false), -1);
  EXPECT_FALSE(Exists("to"));
}

TEST_F(Filesystem, CopyDirContentsDoesNotFollowLinks) {
  Write("outside/secret", "secret");
  Write("from/own", "own");
  Link(Path("outside/secret"), "from/filelink");
  Link(Path("outside"), "from/dirlink");
  // With the third flag set, each copied file leaves its source ("own" is gone). Links are neither
  // copied nor removed, and nothing is read through them.
  EXPECT_EQ(fs::copy_dir_contents(Path("from"), Path("to"), true, false, true), 0);
  EXPECT_EQ(Read("to/own"), "own");
  EXPECT_FALSE(Exists("to/filelink"));
  EXPECT_FALSE(Exists("to/dirlink"));
  EXPECT_FALSE(Exists("from/own"));
  EXPECT_TRUE(IsLink("from/filelink")) << "a skipped link stays where it was";
  EXPECT_EQ(Read("outside/secret"), "secret");
}

TEST_F(Filesystem, MoveDeletesSourcesAfterGoodCopies) {
  Write("from/a", "A");
  Write("from/s/b", "B");
  // With both the third and fourth flags set, the emptied source folder is removed as well.
  EXPECT_EQ(fs::copy_dir_contents(Path("from"), Path("to"), true, true, true), 0);
  EXPECT_EQ(Read("to/a"), "A");
  EXPECT_EQ(Read("to/s/b"), "B");
  EXPECT_FALSE(Exists("from"));
}

// Writes into /dev/full fail with "no space left", a cheap full disk.
TEST_F(Filesystem, FailedMoveKeepsItsSource) {
  Write("from/full", std::string(100000, 'f'));
  Write("from/fine", "fine");
  MakeDir("to");
  // to/full links to /dev/full, so copying from/full writes there and fails with no space left.
  Link("/dev/full", "to/full");
  EXPECT_EQ(fs::copy_dir_contents(Path("from"), Path("to"), true, true, true), -1);
  EXPECT_EQ(Read("from/full"), std::string(100000, 'f'));
  EXPECT_TRUE(Exists("from"));
  // The overall result is -1, but the file that copied is still moved. "from" survives because its
  // failed file remains in it.
  EXPECT_FALSE(Exists("from/fine")) << "files that did copy are moved";
  EXPECT_EQ(Read("to/fine"), "fine");
}

TEST_F(Filesystem, FailedMoveInSubfolderKeepsItsSource) {
  // A failure one level down also keeps its source file and fails the whole call.
  Write("from/s/full", "data that will not fit");
  MakeDir("to/s");
  Link("/dev/full", "to/s/full");
  EXPECT_EQ(fs::copy_dir_contents(Path("from"), Path("to"), true, true, true), -1);
  EXPECT_EQ(Read("from/s/full"), "data that will not fit");
}

TEST_F(Filesystem, FileSizeLimitFailsTheCopy) {
  Write("from/big", std::string(200000, 'b'));
  int result;
  {
    // The limit lasts only for this block, so later tests write normally; 200000 bytes is far past
    // 1000, so the copy fails and the source stays intact.
    ScopedFileSizeLimit limit(1000);
    result = fs::copy_dir_contents(Path("from"), Path("to"), true, false, false);
  }
  EXPECT_EQ(result, -1);
  EXPECT_EQ(Read("from/big"), std::string(200000, 'b'));
}

TEST_F(Filesystem, FopenWarnsAboutRunawayDescriptors) {
  Write("f", "x");
  FILE* file = fs::fopen(Path("f").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  // fopen returns null for a missing file, as std::fopen does.
  EXPECT_EQ(fs::fopen(Path("missing").c_str(), "rb"), nullptr);

  std::vector<int> extra;
  // 520 duplicates of descriptor 0 push the open count high enough to trigger the warning.
  for (int i = 0; i < 520; ++i) extra.push_back(dup(0));
  testing::internal::CaptureStdout();
  file = fs::fopen(Path("f").c_str(), "rb");
  const std::string log = testing::internal::GetCapturedStdout();
  // The duplicates are closed before the ASSERT, so a failing assertion cannot leak them into
  // later tests.
  for (int fd : extra) close(fd);
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_NE(log.find("fs::fopen() Possible runaway open files, current count: "), std::string::npos);
  EXPECT_NE(log.find("fs::fopen() END\n"), std::string::npos);
}

}  // namespace

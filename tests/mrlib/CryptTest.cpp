/*
 * Tests mrlib::Crypt's file packages: each is compared byte for byte with a reference package
 * named in a tab-separated manifest, then read back, and further tests probe how the body restarts
 * at each chunk, how output files are named, marker detection, text reads, size limits and
 * failures that must leave the source untouched. Every test runs in a fresh temporary folder that
 * the fixture deletes afterwards. The plain input is regenerated by a formula, so no plain
 * reference files are stored.
 */
#include "mrlib/Crypt.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
namespace stdfs = std::filesystem;

// String-literal concatenation with the build's fixtures folder; the trailing slash lets file
// names be appended directly.
const char kReferenceDir[] = MARLO_FIXTURES_DIR "/crypt/";

// The plain bytes the reference packages were made from (make_vectors.py).
Bytes PlainBytes(size_t length) {
  Bytes plain(length);
  // Each byte lies in 0..250; for example i=0 gives 7, i=1 gives 138 and i=2 gives 269 % 251 = 18.
  for (size_t i = 0; i < length; ++i) plain[i] = static_cast<unsigned char>((i * 131 + 7) % 251);
  return plain;
}

Bytes ReadFile(const std::string& path) {
  // A missing or unreadable file gives an empty vector, because the failed stream yields an empty
  // iterator range.
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const Bytes& data) {
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete before the next line runs.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

struct ReferenceCase {
  std::string name, key;
  int mode;
  size_t length;
  std::string extradata;
};

// Each line holds name, key, mode, length and extra data. std::stoi and std::stoul throw on an
// empty or malformed field, which fails the test. A missing manifest gives no cases, which the
// caller's size check catches.
std::vector<ReferenceCase> LoadReferenceCases() {
  std::vector<ReferenceCase> cases;
  std::ifstream manifest(std::string(kReferenceDir) + "cases.tsv");
  for (std::string line; std::getline(manifest, line);) {
    std::istringstream fields(line);
    ReferenceCase c;
    std::string mode, length;
    std::getline(fields, c.name, '\t');
    std::getline(fields, c.key, '\t');
    std::getline(fields, mode, '\t');
    std::getline(fields, length, '\t');
    std::getline(fields, c.extradata, '\t');
    c.mode = std::stoi(mode);
    c.length = std::stoul(length);
    cases.push_back(c);
  }
  return cases;
}

class CryptFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp rewrites the XXXXXX in place, so the template has to be a writable array and not a
    // literal.
    char pattern[] = "/tmp/crypttest.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { stdfs::remove_all(dir); }
  std::string Path(const std::string& name) const { return dir + "/" + name; }

  std::string dir;
};

TEST_F(CryptFiles, PackagesMatchAnIndependentCipherAndReadBack) {
  std::vector<ReferenceCase> cases = LoadReferenceCases();
  ASSERT_GE(cases.size(), 5u);
  for (const ReferenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    mrlib::Crypt crypt(c.key);
    std::string plainfile = Path(c.name);
    Bytes plain = PlainBytes(c.length);
    WriteFile(plainfile, plain);

    // With keepfilename false the package is written beside the source as name + ".vle".
    ASSERT_EQ(crypt.encryptfile(plainfile, c.mode, c.extradata, false), 0);
    Bytes package = ReadFile(plainfile + ".vle");
    EXPECT_EQ(package, ReadFile(kReferenceDir + c.name + ".vle"));
    // Only packages made with mode 0 are recognised by isfileencrypted.
    EXPECT_EQ(crypt.isfileencrypted(plainfile + ".vle"), c.mode == 0);
    EXPECT_EQ(crypt.decryptextradatatostr(plainfile + ".vle"), c.extradata);

    // The plain file is removed first, so the comparison below proves that decryptfile recreated
    // it from the package.
    stdfs::remove(plainfile);
    ASSERT_EQ(crypt.decryptfile(plainfile + ".vle", -1, nullptr, false), 0);
    EXPECT_EQ(ReadFile(plainfile), plain);
  }
}

TEST_F(CryptFiles, EveryBodyChunkRestartsTheStream) {
  // 20 bytes come before the extra data: a 16-byte marker and a 4-byte size field, the same layout
  // the forged package builds below. Seven extra-data bytes follow, so the body starts at offset
  // 27.
  const size_t length = 2500, bodystart = 20 + 7;  // "ENCTEST" as extra data
  Bytes package = ReadFile(std::string(kReferenceDir) + "update3chunks.vle");
  ASSERT_EQ(package.size(), bodystart + length);
  Bytes plain = PlainBytes(length);
  mrlib::Crypt crypt(mrlib::DefaultProgramUpdateKey);

  // The last chunk (452 bytes) deciphers alone, from a zero feedback block.
  const size_t last = 2048;
  Bytes tail(length - last);
  // 2500 - 2048 = 452 bytes: the third 1024-byte chunk, deciphered without either earlier chunk.
  crypt.decrypt(&package[bodystart + last], static_cast<int>(tail.size()), tail.data());
  EXPECT_EQ(tail, Bytes(plain.begin() + last, plain.end()));

  // One stream over the whole body agrees only within the first chunk.
  Bytes onestream(length);
  // A single encrypt call carries its feedback across the 1024-byte boundary, so its output parts
  // from the package there.
  crypt.encrypt(plain.data(), static_cast<int>(length), onestream.data());
  EXPECT_TRUE(std::equal(onestream.begin(), onestream.begin() + 1024, package.begin() + bodystart));
  EXPECT_FALSE(std::equal(onestream.begin() + 1024, onestream.end(), package.begin() + bodystart + 1024));
}

TEST_F(CryptFiles, KeepFileNameReplacesTheSourceBothWays) {
  mrlib::Crypt crypt(mrlib::DefaultDriveUpdateKey);
  std::string name = Path("archive.tar.gz");
  Bytes plain = PlainBytes(3000);
  WriteFile(name, plain);

  // With keepfilename true the package takes the source's own name, and no ".vle" file is left.
  ASSERT_EQ(crypt.encryptfile(name, 0, "ENCTEST", true), 0);
  EXPECT_FALSE(stdfs::exists(name + ".vle"));
  EXPECT_TRUE(crypt.isfileencrypted(name));
  EXPECT_EQ(crypt.decryptextradatatostr(name), "ENCTEST");

  ASSERT_EQ(crypt.decryptfile(name, -1, nullptr, true), 0);
  EXPECT_FALSE(stdfs::exists(name + ".vld"));
  EXPECT_EQ(ReadFile(name), plain);
}

TEST_F(CryptFiles, DecipheredOutputNames) {
  // Only a lowercase ".vle" suffix is stripped; any other name, including one shorter than the
  // suffix, gets ".vld" appended.
  struct Case {
    std::string source, output;
  } cases[] = {{"update.vle", "update"}, {"update.bin", "update.bin.vld"}, {"ab", "ab.vld"},
               {"x.VLE", "x.VLE.vld"}};
  mrlib::Crypt crypt("key of the test");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    WriteFile(Path(c.source), Text("some body bytes"));
    // The body is arbitrary bytes that were never enciphered; only the output name is checked, not
    // the content.
    ASSERT_EQ(crypt.decryptfile(Path(c.source), 1, nullptr, false), 0);
    EXPECT_TRUE(stdfs::exists(Path(c.output)));
  }
}

TEST_F(CryptFiles, MarkerRecognition) {
  Bytes marker(mrlib::Crypt::encfileheader, mrlib::Crypt::encfileheader + 16);
  Bytes markerplus = marker;
  markerplus.push_back('x');
  Bytes nearly = markerplus;
  // Flips the lowest bit of the last marker byte.
  nearly[15] ^= 1;
  struct Case {
    const char* name;
    Bytes content;
    // The marker alone is not enough: at least one byte must follow it.
    bool encrypted;
  } cases[] = {{"exactly the marker", marker, false},
               {"marker and one byte", markerplus, true},
               {"one marker byte differs", nearly, false},
               {"plain text", Text("plain text that is long enough"), false},
               {"empty", Bytes(), false}};
  mrlib::Crypt crypt("k");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(Path("f"), c.content);
    EXPECT_EQ(crypt.isfileencrypted(Path("f")), c.encrypted);
  }
  EXPECT_FALSE(crypt.isfileencrypted(Path("missing")));
}

TEST_F(CryptFiles, TextReadStopsEachChunkAtItsFirstZero) {
  mrlib::Crypt crypt(mrlib::DefaultProgramUpdateKey);
  // 2100 bytes span three 1024-byte chunks with no zero byte, so the whole text comes back.
  std::string text(2100, 'a');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
  WriteFile(Path("notes.txt"), Text(text));
  ASSERT_EQ(crypt.encryptfile(Path("notes.txt"), 0, "ENCTEST", false), 0);
  EXPECT_EQ(crypt.decryptfiletostr(Path("notes.txt.vle"), -1, nullptr), text);

  Bytes withzero = Text("abc");
  withzero.push_back(0);
  // The first chunk holds "abc", a zero and then 'z' up to byte 1023. Its read stops at the zero,
  // giving "abc". The second chunk is bytes 1024..1029, six 'z's, so the result is "abczzzzzz".
  withzero.resize(1030, 'z');  // second chunk: "zzzzzz"
  WriteFile(Path("zero.txt"), withzero);
  ASSERT_EQ(crypt.encryptfile(Path("zero.txt"), 1, "", false), 0);
  EXPECT_EQ(crypt.decryptfiletostr(Path("zero.txt.vle"), 1, nullptr), "abczzzzzz");
}

TEST_F(CryptFiles, ExtraDataOverTheLimitIsRefused) {
  mrlib::Crypt crypt("k3y");
  WriteFile(Path("plain"), PlainBytes(100));
  // 1025 bytes of extra data give -1, and no package file is created.
  EXPECT_EQ(crypt.encryptfile(Path("plain"), 0, std::string(1025, 'e'), false), -1);
  EXPECT_FALSE(stdfs::exists(Path("plain.vle")));

  // A package whose size field claims more extra data than any writer makes.
  Bytes forged(mrlib::Crypt::encfileheader, mrlib::Crypt::encfileheader + 16);
  Bytes sizefield = {0x88, 0x13, 0, 0};  // 5000
  forged.insert(forged.end(), sizefield.begin(), sizefield.end());
  // The 6000 body bytes exceed the claimed 5000, so the refusal comes from the size claim and not
  // from a file that is too short.
  forged.resize(forged.size() + 6000, 0x41);
  WriteFile(Path("forged.vle"), forged);
  EXPECT_EQ(crypt.decryptfile(Path("forged.vle"), -1, nullptr, false), -1);
  EXPECT_FALSE(stdfs::exists(Path("forged")));
  EXPECT_EQ(crypt.decryptextradatatostr(Path("forged.vle")), "");
  EXPECT_EQ(crypt.decryptfiletostr(Path("forged.vle"), 0, nullptr), "");
}

TEST_F(CryptFiles, ShortPackageHeaderFails) {
  mrlib::Crypt crypt("k3y");
  Bytes truncated(mrlib::Crypt::encfileheader, mrlib::Crypt::encfileheader + 16);
  // Only one byte of the 4-byte size field is present.
  truncated.push_back(7);  // size field cut short
  WriteFile(Path("cut.vle"), truncated);
  EXPECT_EQ(crypt.decryptfile(Path("cut.vle"), 0, nullptr, true), -1);
  // Even with keepfilename true, the failed read leaves the source bytes untouched and writes no
  // output.
  EXPECT_EQ(ReadFile(Path("cut.vle")), truncated);
  EXPECT_FALSE(stdfs::exists(Path("cut")));
}

TEST_F(CryptFiles, FailedReadNeverReplacesTheSource) {
  // A folder opens for reading but yields no bytes: the body read fails.
  stdfs::create_directory(Path("folder"));
  mrlib::Crypt crypt("k3y");
  // keepfilename true is the case in which a failure could overwrite the source; here the folder
  // must survive.
  EXPECT_EQ(crypt.encryptfile(Path("folder"), 1, "", true), -1);
  EXPECT_TRUE(stdfs::is_directory(Path("folder")));
  EXPECT_FALSE(stdfs::exists(Path("folder.vle")));
}

TEST_F(CryptFiles, ShortWriteNeverReplacesTheSource) {
  std::string name = Path("big.bin");
  Bytes plain = PlainBytes(20000);
  WriteFile(name, plain);
  // The output may grow to 4 KiB only, so the package write comes short.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // With SIGXFSZ ignored, an over-limit write returns an error instead of killing the child.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    mrlib::Crypt crypt("k3y");
    // The child exits with 0 only if encryptfile reported the short write as -1.
    _exit(crypt.encryptfile(name, 0, "ENCTEST", true) == -1 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal fails here, not in the exit-code check.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the short write was not reported";
  EXPECT_EQ(ReadFile(name), plain);
  EXPECT_FALSE(stdfs::exists(name + ".vle"));
}

TEST_F(CryptFiles, NoKeyIsEverPrinted) {
  const std::string key = mrlib::DefaultProgramUpdateKey;
  mrlib::Crypt crypt(key);
  WriteFile(Path("p"), PlainBytes(1500));
  // Output is captured for successful and failing calls alike, including those on a missing file.
  testing::internal::CaptureStdout();
  crypt.encryptfile(Path("p"), 0, "ENCTEST", false);
  crypt.decryptfile(Path("p.vle"), -1, nullptr, false);
  crypt.decryptfiletostr(Path("p.vle"), -1, nullptr);
  crypt.decryptextradatatostr(Path("p.vle"));
  crypt.encryptfile(Path("missing"), 0, "", false);
  crypt.decryptfile(Path("missing"), -1, nullptr, false);
  std::string printed = testing::internal::GetCapturedStdout();
  // Checks that logging did happen, so the check that the key is absent below has output to
  // search.
  EXPECT_NE(printed.find("extradata size: 7"), std::string::npos);
  EXPECT_EQ(printed.find(key), std::string::npos);
}

}  // namespace

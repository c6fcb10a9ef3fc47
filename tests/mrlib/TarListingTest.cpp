#include "mrlib/TarListing.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/TempRoot.h"

namespace {

// A header block as tar writes it, with its checksum; `size` is written as
// given, whatever follows.
std::string Header(const std::string& name, char type, const std::string& size, const std::string& link = "") {
  std::string block(512, '\0');
  name.copy(&block[0], 100);
  std::memcpy(&block[100], "0000644", 7);
  size.copy(&block[124], 12);
  block[156] = type;
  link.copy(&block[157], 100);
  std::memcpy(&block[257], "ustar  ", 8);
  std::memset(&block[148], ' ', 8);
  unsigned sum = 0;
  for (unsigned char c : block) sum += c;
  snprintf(&block[148], 8, "%06o", sum);
  return block;
}

std::string Octal(size_t size) {
  char text[32];
  snprintf(text, sizeof text, "%011zo", size);
  return text;
}

// A member with its content, padded to whole blocks.
std::string Member(const std::string& name, char type, const std::string& content) {
  std::string padded = content;
  padded.resize((content.size() + 511) / 512 * 512, '\0');
  return Header(name, type, Octal(content.size())) + padded;
}

const std::string kEnd(1024, '\0');

class TarListingTest : public ::testing::Test {
 protected:
  testsupport::TempRoot tmp;

  std::string Put(const std::string& bytes) {
    tmp.Write("archive.tar", bytes);
    return tmp.Path("archive.tar");
  }
  std::vector<std::string> Names(const std::vector<mrlib::TarMember>& members) {
    std::vector<std::string> names;
    for (const mrlib::TarMember& member : members) names.push_back(member.name);
    return names;
  }
};

// What tar itself lists, for archives it writes in each of its forms, with
// names too long for the plain header and links.
TEST_F(TarListingTest, ListsWhatTarLists) {
  const std::string deep = "userdata/patterns/" + std::string(90, 'd') + "/" + std::string(60, 'e') + ".vlp";
  tmp.Write("content/" + deep, "x");
  tmp.Write("content/userdata/patterns/plain.vlp", "y");
  ASSERT_EQ(0, std::system(("ln -s ../" + std::string(120, 'l') + " " + tmp.Path("content/userdata/far")).c_str()));
  const struct {
    const char* form;
    const char* folder;  // ustar holds no link target that long
  } cases[] = {{"gnu", "userdata"}, {"pax", "userdata"}, {"ustar", "userdata/patterns"}};
  for (const auto& c : cases) {
    for (const char* compress : {"", "z"}) {
      SCOPED_TRACE(std::string(c.form) + compress);
      const std::string archive = tmp.Path("made.tar");
      ASSERT_EQ(0, std::system(("tar -C " + tmp.Path("content") + " --format=" + c.form + " -c" + compress + "f " +
                                archive + " " + c.folder).c_str()));
      FILE* listing = popen(("tar -tf " + archive).c_str(), "r");
      std::vector<std::string> expected;
      char line[4096];
      while (fgets(line, sizeof line, listing)) expected.push_back(std::string(line, strcspn(line, "\n")));
      pclose(listing);

      std::vector<mrlib::TarMember> members;
      ASSERT_TRUE(mrlib::ListTar(archive, &members));
      EXPECT_EQ(Names(members), expected);
      for (const mrlib::TarMember& member : members) {
        if (member.name == "userdata/far") {
          EXPECT_EQ(member.link, "../" + std::string(120, 'l'));
        }
        if (member.name == "userdata/patterns/plain.vlp") {
          EXPECT_EQ(member.type, '0');
        }
      }
    }
  }
}

// Archives cut short or damaged are refused; sizes and records are judged
// before anything is read or held for them.
TEST_F(TarListingTest, RefusesDamagedArchives) {
  const std::string file = Member("a.vlp", '0', std::string(700, 'a'));
  std::string badsum = file;
  badsum[0] = 'b';
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cut short in a member", file.substr(0, 800)},
      {"cut short in a header", file + std::string(100, '\0')},
      {"checksum fails", badsum + kEnd},
      {"size no number", Header("a.vlp", '0', "12x") + kEnd},
      {"long name beyond any name", Header("././@LongLink", 'L', Octal(size_t(1) << 33)) + kEnd},
      {"pax record longer than its header", Member("pax", 'x', "99 path=a\n") + kEnd},
      {"pax record without its newline", Member("pax", 'x', "10 path=ab") + kEnd},
      {"pax record without a length", Member("pax", 'x', " path=ab\n") + kEnd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<mrlib::TarMember> members;
    EXPECT_FALSE(mrlib::ListTar(Put(c.bytes), &members));
  }
  std::vector<mrlib::TarMember> members;
  EXPECT_FALSE(mrlib::ListTar(tmp.Path("missing.tar"), &members));
}

// Links, folders and devices carry no content: a size in their header does
// not swallow the members after them.
TEST_F(TarListingTest, OnlyFilesCarryContent) {
  const std::string bytes = Header("in", '2', Octal(512), "a.vlp") + Header("folder/", '5', Octal(512)) +
                            Header("fifo", '6', Octal(512)) + Member("a.vlp", '0', "a") + kEnd;
  std::vector<mrlib::TarMember> members;
  ASSERT_TRUE(mrlib::ListTar(Put(bytes), &members));
  EXPECT_EQ(Names(members), (std::vector<std::string>{"in", "folder/", "fifo", "a.vlp"}));
  EXPECT_EQ(members[0].link, "a.vlp");
}

}  // namespace

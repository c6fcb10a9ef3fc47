/*
 * Tests the translation lookup. LoadTranslationTable reads tab-separated "English<TAB>translation"
 * lines from data/translations/<name> under a temporary root into the global TranslationTable. _T
 * then looks a text up by TranslationKey: it returns the translation, or the text itself and logs
 * a miss to stdout. Load writes a file and loads it, and LogOf captures what a single _T call
 * prints.
 */
#include "app/Translation.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "support/TempRoot.h"

namespace {

class TranslationTest : public ::testing::Test {
 protected:
  // The table is a global that every test shares, so it is emptied on both sides to keep one
  // test's entries out of the next.
  void SetUp() override { TranslationTable.clear(); }
  void TearDown() override { TranslationTable.clear(); }

  void Load(const std::string& content) {
    root.Write("data/translations/Testish", content);
    LoadTranslationTable("Testish");
  }
  // What _T logs while translating `text`.
  std::string LogOf(const std::string& text) {
    testing::internal::CaptureStdout();
    _T(text);
    // Flushing makes sure _T's buffered output reaches the capture before it is read back.
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }

  testsupport::TempRoot root;
};

TEST_F(TranslationTest, KeyIsTheCrcOfTheLowerCasedText) {
  EXPECT_EQ(TranslationKey("abc"), 0xCA6598D0u);
  // Upper and lower case give the same key, so a lookup ignores case.
  EXPECT_EQ(TranslationKey("ABC"), 0xCA6598D0u);
}

TEST_F(TranslationTest, EmptyTableLeavesTextsAloneSilently) {
  EXPECT_EQ(_T("Cancel"), "Cancel");
  EXPECT_EQ(LogOf("Cancel"), "");
}

TEST_F(TranslationTest, FileEntriesTranslateEveryCaseVariant) {
  // The CR of a CRLF ending and trailing spaces are stripped from a translation, and only the
  // first tab separates the English from the translation.
  Load("Cancel\tAbbrechen\r\n"
       "Please wait.\tBitte warten.  \n"
       "Columns\tA\tB\n");
  EXPECT_EQ(_T("Cancel"), "Abbrechen");
  EXPECT_EQ(_T("CANCEL"), "Abbrechen");
  EXPECT_EQ(_T("Please wait."), "Bitte warten.");
  EXPECT_EQ(_T("Columns"), "A\tB");  // a tab inside the translation stays
}

TEST_F(TranslationTest, UnknownTextsAreLoggedAndShortOnesNotLookedUp) {
  Load("Cancel\tAbbrechen\n");
  EXPECT_EQ(_T("Start"), "Start");
  EXPECT_EQ(LogOf("Start"), "_T(Start) No Translation Match\n");
  // A one-letter unknown text comes back unchanged with no log line, so texts that short are never
  // looked up.
  EXPECT_EQ(_T("X"), "X");
  EXPECT_EQ(LogOf("X"), "");
}

TEST_F(TranslationTest, LinesWithoutATabAreSkipped) {
  testing::internal::CaptureStdout();
  // A line with a tab but an empty translation is rejected just like a line with no tab; the log
  // quotes it without its tab.
  Load("Cancel\t\n"
       "Only English\n"
       "Start\tLos\n");
  fflush(stdout);
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("Invalid line: 'Cancel'"), std::string::npos);
  EXPECT_NE(log.find("Invalid line: 'Only English'"), std::string::npos);
  EXPECT_EQ(TranslationTable.size(), 1u);
  EXPECT_EQ(_T("Start"), "Los");
}

TEST_F(TranslationTest, LaterLineOfTheSameKeyWins) {
  // Both lines give the same case-blind key, so the second entry overwrites the first.
  Load("Cancel\tAbbrechen\nCANCEL\tStopp\n");
  EXPECT_EQ(_T("cancel"), "Stopp");
}

TEST_F(TranslationTest, LongLinesAreReadWhole) {
  const std::string english(3000, 'e'), translated(3000, 't');
  Load(english + "\t" + translated + "\nStart\tLos\n");
  // A count of 2 shows that the 3000-character line came back as one entry and "Start\tLos" as its
  // own line.
  EXPECT_EQ(TranslationTable.size(), 2u);
  EXPECT_EQ(_T(english), translated);
}

TEST_F(TranslationTest, MissingFileLeavesTheTableEmpty) {
  LoadTranslationTable("Nowhere");
  EXPECT_TRUE(TranslationTable.empty());
}

// Each translation file shipped in the source tree is copied into the temporary root and loaded
// into a cleared table, and it must log no invalid line and give at least one entry.
TEST_F(TranslationTest, DeliveredTablesHaveOnlyValidLines) {
  const std::string folder = testsupport::SourceDir() + "data/translations";
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    const std::string name = file.path().filename();
    SCOPED_TRACE(name);
    root.CopyFromSource("data/translations/" + name, "data/translations/" + name);
    TranslationTable.clear();
    testing::internal::CaptureStdout();
    LoadTranslationTable(name);
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("Invalid line"), std::string::npos);
    EXPECT_FALSE(TranslationTable.empty());
  }
}

}  // namespace

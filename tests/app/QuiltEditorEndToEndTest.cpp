// The real program under Xvfb with the board simulator: a quilt of one
// square opened through the library browser and the re-align screen, a
// pattern touched, copied, the copy moved in the placement tool and made a
// block, the quilt saved in a new catalog.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/QuiltManager.h"
#include "QuiltRoad.h"
#include "support/KioskRun.h"

namespace {

using testsupport::KioskRun;
using testsupport::ScreenPicture;
using namespace quiltroad;

const int kFinished = quiltroad::kRightSquare;
const float kSide = 4;
// The square fills the View at this many pixels to the inch.
const int kDpi = 142;

// The quilt in the catalog "Fixture": one closed square of side 4 in.
void WriteOneSquareQuilt(KioskRun& run) {
  QuiltManager quilt;
  quilt.SetName("Square");
  PatternManagerPtr square(new PatternManager);
  square->SetName("Square");
  square->AddNewPointList();
  for (entities::Point p : {entities::Point(0, 0), entities::Point(kSide, 0), entities::Point(kSide, kSide),
                            entities::Point(0, kSide), entities::Point(0, 0)})
    square->AddPoint(p);
  quilt.Add(square);
  std::filesystem::create_directories(run.Root().Path("userdata/quilts/Fixture"));
  ASSERT_EQ(0, quilt.WriteFile(run.Root().Path("userdata/quilts/Fixture/Square.vlq")));
}

// Pixels that differ between two pictures in the rectangle from (x0, y0) to (x1, y1).
int Changes(const ScreenPicture& a, const ScreenPicture& b, int x0, int y0, int x1, int y1) {
  int changed = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) changed += a.Rgb(x, y) != b.Rgb(x, y);
  return changed;
}

// Where the stitch lines of the patterns (drawn blue) cross row y, left to right.
std::vector<int> LinesOnRow(const ScreenPicture& shot, int y) {
  std::vector<int> lines;
  for (int x = 0; x < shot.Width(); ++x) {
    const Uint32 rgb = shot.Rgb(x, y);
    const bool blue = (rgb & 0xFF) > 120 && (rgb >> 16) < 60 && ((rgb >> 8) & 0xFF) < 140;
    if (blue && (lines.empty() || x > lines.back() + 3)) lines.push_back(x);
  }
  return lines;
}

// The on-screen keyboard of the naming screens: its text cleared, then
// `text` typed, a leading capital and the rest in small letters.
void TypeOnKeyboard(KioskRun& run, const std::string& text) {
  const char* const rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  const int rowx[] = {77, 107, 197}, rowy[] = {857, 917, 977};
  auto key = [&](char c) {
    for (int r = 0; r < 3; ++r) {
      const char* at = strchr(rows[r], tolower(c));
      if (at) return run.WaitUntilListening() && run.Tap(rowx[r] + int(at - rows[r]) * 60, rowy[r]);
    }
    return false;
  };
  ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, 47, 917));  // "Clr"
  for (size_t i = 0; i < text.size(); ++i) {
    if (i == 1) {
      ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, 105, 977));  // "Shift"
    }
    ASSERT_TRUE(key(text[i])) << text[i];
  }
}

TEST(QuiltEditorEndToEndTest, ACopyMadeABlockIsSavedInANewCatalog) {
  if (!KioskRun::MissingTools().empty()) GTEST_SKIP() << "missing: " << KioskRun::MissingTools();
  KioskRun run;
  WriteOneSquareQuilt(run);
  ASSERT_TRUE(run.StartBoard()) << run.BoardLog();
  ASSERT_TRUE(run.StartKiosk());
  ASSERT_NO_FATAL_FAILURE(OpenQuiltBrowser(run));
  ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, 200, 150));
  ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, kFinished, Row(262)));  // "Continue"
  // The quilt becomes the work in progress: its timers start anew.
  ASSERT_TRUE(run.AnswerBox("PROJECT TIME", kSecondOfTwoX, kBoxButtonY)) << run.KioskLog();  // "Continue"
  ASSERT_TRUE(run.AnswerBox("Do you want to save a backup", kFirstOfThreeX, kBoxButtonY)) << run.KioskLog();  // "No"
  ASSERT_TRUE(Shows(run, "ReAlign")) << run.KioskLog();
  // The square fills the View: its corners at display pixels (101, 47) and
  // (669, 615), 142 pixels to the inch.
  ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, 101, 615));  // its start, a reference point
  ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, kFinished, Row(262)));  // "Continue"
  ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, 326 + 55, Row(202 + 27)));  // "OK": the needle is there
  ASSERT_TRUE(Shows(run, "QEditMain")) << run.KioskLog();

  // A finger on the square's left side labels it at the View's bottom left.
  const ScreenPicture untouched(run.StillScreenshot("editor.png"));
  ASSERT_TRUE(run.WaitUntilListening()) << run.KioskLog();
  ASSERT_TRUE(run.Press(101, 331));
  ASSERT_TRUE(run.WaitUntilListening()) << run.KioskLog();
  const ScreenPicture touched(run.StillScreenshot("touched.png"));
  ASSERT_TRUE(run.Release());
  EXPECT_GT(Changes(untouched, touched, 0, 610, 270, 630), 200) << "the label: name, height and width";

  ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, kLeftSquare, Row(122)));  // "Add/Edit Pattern"
  ASSERT_TRUE(Shows(run, "QEditMainPattern")) << run.KioskLog();
  ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, kLeftSquare, Row(262)));  // "Copy Pattern(s)"
  ASSERT_TRUE(Shows(run, "QSelect")) << run.KioskLog();
  ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, 101, 331));
  ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, kFinished, Row(262)));  // "Continue": the copy is made
  ASSERT_TRUE(Shows(run, "QScaler")) << run.KioskLog();
  // The copy lies 10 pixels right of and above the square; 2 in to the right.
  ASSERT_TRUE(run.Drag(400, 331, 400 + 2 * kDpi, 331, 8, 60));
  ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, kFinished, Row(262)));  // "Finished"
  ASSERT_TRUE(Shows(run, "QEditMainPattern")) << run.KioskLog();
  ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, kFinished, Row(262)));  // "Finished"
  ASSERT_TRUE(Shows(run, "QEditMain")) << run.KioskLog();

  ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, kLeftSquare, Row(192)));  // "Add/Edit Block"
  ASSERT_TRUE(Shows(run, "QEditMainBlock")) << run.KioskLog();
  ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, 506 + 28, Row(122)));  // "Pattern To Block"
  ASSERT_TRUE(Shows(run, "QSelect")) << run.KioskLog();
  // The View fits both patterns now: the copy's right side is the last line
  // across the middle row.
  const std::vector<int> sides = LinesOnRow(ScreenPicture(run.StillScreenshot("convert.png")), 331);
  ASSERT_GE(sides.size(), 2u);
  ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, sides.back(), 331));
  ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, kFinished, Row(262)));  // "Continue"
  ASSERT_TRUE(Shows(run, "QEditMainBlock")) << run.KioskLog();
  ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, kFinished, Row(262)));  // "Finished"
  ASSERT_TRUE(Shows(run, "QEditMain")) << run.KioskLog();
  ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, 400 + 354 - 28, Row(262)));  // "Save Quilt/Pattern"
  ASSERT_TRUE(Shows(run, "SaveQuiltOrPattern")) << run.KioskLog();
  ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, kLeftSquare, Row(262)));  // "Save/Rename The Quilt"
  ASSERT_TRUE(Shows(run, "Save")) << run.KioskLog();
  ASSERT_NO_FATAL_FAILURE(TypeOnKeyboard(run, "Garden"));
  ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, 675, 917));  // "Enter"
  const std::string kept = "Garden, was saved in the Work In Progress catalog.";
  ASSERT_TRUE(run.AnswerBox(kept, kOneButtonX, kBoxButtonY)) << run.KioskLog();  // "Continue"
  ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, kFinished, 970));  // "Select": "<New Catalog>" is first
  ASSERT_TRUE(Shows(run, "DirectoryCreator")) << run.KioskLog();
  ASSERT_NO_FATAL_FAILURE(TypeOnKeyboard(run, "Mine"));
  ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, 675, 917));  // "Enter"
  ASSERT_TRUE(Shows(run, "QEditMain")) << "saved, back in the editor";
  ASSERT_NO_FATAL_FAILURE(TapWhenListening(run, 20 + 29, kPanel + 18 + 29));  // Back: the work in progress is kept
  ASSERT_TRUE(Shows(run, "MainMenu")) << run.KioskLog();
  EXPECT_EQ(0, run.StopKiosk());

  QuiltManager saved;
  ASSERT_EQ(0, saved.LoadFile(run.Root().Path("userdata/quilts/Mine/Garden.vlq")));
  EXPECT_FALSE(saved.IsWorkInProgress());
  ASSERT_EQ(1u, saved.patterns.size());
  ASSERT_EQ(1u, saved.blocks.size());
  PointManager& square = *saved.patterns[0];
  PointManager& block = *saved.blocks[0];
  for (PointManager* object : {&square, &block}) {
    object->CalcTrans(0);
    EXPECT_NEAR(kSide, object->GetWidth(), 0.001);
    EXPECT_NEAR(kSide, object->GetHeight(), 0.001);
  }
  // The copy lay 10 pixels right and up; the drag took it 2 in further right.
  const float up = block.GetMinY() - square.GetMinY();
  EXPECT_NEAR(10.0f / kDpi, up, 1.0f / kDpi);
  EXPECT_NEAR(2.0f, block.GetMinX() - square.GetMinX() - up, 1.0f / kDpi);

  const std::string wip = run.Root().Path("userdata/quilts/Work In Progress/");
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(wip)) files.push_back(entry.path().filename());
  EXPECT_EQ(std::vector<std::string>{"Garden.vlq"}, files);
  QuiltManager inprogress;
  ASSERT_EQ(0, inprogress.LoadFile(wip + "Garden.vlq"));
  EXPECT_TRUE(inprogress.IsWorkInProgress());
}

}  // namespace

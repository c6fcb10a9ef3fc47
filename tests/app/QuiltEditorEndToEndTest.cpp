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
      if (at) return run.Tap(rowx[r] + int(at - rows[r]) * 60, rowy[r]);
    }
    return false;
  };
  ASSERT_TRUE(run.Tap(47, 917));  // "Clr"
  Pause(run, 200);
  for (size_t i = 0; i < text.size(); ++i) {
    if (i == 1) {
      ASSERT_TRUE(run.Tap(105, 977));  // "Shift"
      Pause(run, 200);
    }
    ASSERT_TRUE(key(text[i])) << text[i];
    Pause(run, 200);
  }
}

TEST(QuiltEditorEndToEndTest, ACopyMadeABlockIsSavedInANewCatalog) {
  if (!KioskRun::MissingTools().empty()) GTEST_SKIP() << "missing: " << KioskRun::MissingTools();
  KioskRun run;
  WriteOneSquareQuilt(run);
  ASSERT_TRUE(run.StartBoard()) << run.BoardLog();
  ASSERT_TRUE(run.StartKiosk());
  ASSERT_NO_FATAL_FAILURE(OpenQuiltBrowser(run));
  ASSERT_TRUE(run.Tap(200, 150));
  Pause(run, 500);
  ASSERT_TRUE(run.Tap(kFinished, Row(262)));  // "Continue"
  // The quilt becomes the work in progress: its timers start anew.
  ASSERT_TRUE(run.WaitForKioskLog("MessageBox::Popup(PROJECT TIME")) << run.KioskLog();
  ASSERT_TRUE(run.Tap(kSecondOfTwoX, kBoxButtonY));  // "Continue"
  ASSERT_TRUE(run.WaitForKioskLog("MessageBox::Popup(Do you want to save a backup")) << run.KioskLog();
  ASSERT_TRUE(run.Tap(kFirstOfThreeX, kBoxButtonY));  // "No"
  ASSERT_TRUE(Shows(run, "ReAlign")) << run.KioskLog();
  Pause(run, 1000);
  // The square fills the View: its corners at display pixels (101, 47) and
  // (669, 615), 142 pixels to the inch.
  ASSERT_TRUE(run.Tap(101, 615));  // its start, a reference point
  Pause(run, 500);
  ASSERT_TRUE(run.Tap(kFinished, Row(262)));  // "Continue"
  Pause(run, 500);
  ASSERT_TRUE(run.Tap(326 + 55, Row(202 + 27)));  // "OK": the needle is there
  ASSERT_TRUE(Shows(run, "QEditMain")) << run.KioskLog();
  Pause(run, 1500);

  // A finger on the square's left side labels it at the View's bottom left.
  const ScreenPicture untouched(run.Screenshot("editor.png"));
  ASSERT_TRUE(run.Press(101, 331));
  Pause(run, 500);
  const ScreenPicture touched(run.Screenshot("touched.png"));
  ASSERT_TRUE(run.Release());
  EXPECT_GT(Changes(untouched, touched, 0, 610, 270, 630), 200) << "the label: name, height and width";

  ASSERT_TRUE(run.Tap(kLeftSquare, Row(122)));  // "Add/Edit Pattern"
  ASSERT_TRUE(Shows(run, "QEditMainPattern")) << run.KioskLog();
  Pause(run, 1000);
  ASSERT_TRUE(run.Tap(kLeftSquare, Row(262)));  // "Copy Pattern(s)"
  ASSERT_TRUE(Shows(run, "QSelect")) << run.KioskLog();
  Pause(run, 1000);
  ASSERT_TRUE(run.Tap(101, 331));
  Pause(run, 500);
  ASSERT_TRUE(run.Tap(kFinished, Row(262)));  // "Continue": the copy is made
  ASSERT_TRUE(Shows(run, "QScaler")) << run.KioskLog();
  Pause(run, 1000);
  // The copy lies 10 pixels right of and above the square; 2 in to the right.
  ASSERT_TRUE(run.Drag(400, 331, 400 + 2 * kDpi, 331, 8, 60));
  Pause(run, 1000);
  ASSERT_TRUE(run.Tap(kFinished, Row(262)));  // "Finished"
  ASSERT_TRUE(Shows(run, "QEditMainPattern")) << run.KioskLog();
  Pause(run, 1000);
  ASSERT_TRUE(run.Tap(kFinished, Row(262)));  // "Finished"
  ASSERT_TRUE(Shows(run, "QEditMain")) << run.KioskLog();
  Pause(run, 1000);

  ASSERT_TRUE(run.Tap(kLeftSquare, Row(192)));  // "Add/Edit Block"
  ASSERT_TRUE(Shows(run, "QEditMainBlock")) << run.KioskLog();
  Pause(run, 1000);
  ASSERT_TRUE(run.Tap(506 + 28, Row(122)));  // "Pattern To Block"
  ASSERT_TRUE(Shows(run, "QSelect")) << run.KioskLog();
  Pause(run, 1000);
  // The View fits both patterns now: the copy's right side is the last line
  // across the middle row.
  const std::vector<int> sides = LinesOnRow(ScreenPicture(run.Screenshot("convert.png")), 331);
  ASSERT_GE(sides.size(), 2u);
  ASSERT_TRUE(run.Tap(sides.back(), 331));
  Pause(run, 500);
  ASSERT_TRUE(run.Tap(kFinished, Row(262)));  // "Continue"
  ASSERT_TRUE(Shows(run, "QEditMainBlock")) << run.KioskLog();
  Pause(run, 1000);
  ASSERT_TRUE(run.Tap(kFinished, Row(262)));  // "Finished"
  ASSERT_TRUE(Shows(run, "QEditMain")) << run.KioskLog();
  Pause(run, 1000);
  ASSERT_TRUE(run.Tap(400 + 354 - 28, Row(262)));  // "Save Quilt/Pattern"
  ASSERT_TRUE(Shows(run, "SaveQuiltOrPattern")) << run.KioskLog();
  Pause(run, 1000);
  ASSERT_TRUE(run.Tap(kLeftSquare, Row(262)));  // "Save/Rename The Quilt"
  ASSERT_TRUE(Shows(run, "Save")) << run.KioskLog();
  Pause(run, 1500);
  TypeOnKeyboard(run, "Garden");
  ASSERT_TRUE(run.Tap(675, 917));  // "Enter"
  Pause(run, 1500);
  ASSERT_TRUE(run.WaitForKioskLog("was saved in the Work In Progress catalog.")) << run.KioskLog();
  ASSERT_TRUE(run.Tap(kOneButtonX, kBoxButtonY));  // "Continue"
  Pause(run, 1500);
  ASSERT_TRUE(run.Tap(kFinished, 970));  // "Select": "<New Catalog>" is first
  ASSERT_TRUE(Shows(run, "DirectoryCreator")) << run.KioskLog();
  Pause(run, 1000);
  TypeOnKeyboard(run, "Mine");
  ASSERT_TRUE(run.Tap(675, 917));  // "Enter"
  ASSERT_TRUE(Shows(run, "QEditMain")) << "saved, back in the editor";
  Pause(run, 1000);
  ASSERT_TRUE(run.Tap(20 + 29, kPanel + 18 + 29));  // Back: the work in progress is kept
  ASSERT_TRUE(Shows(run, "MainMenu")) << run.KioskLog();
  Pause(run, 1000);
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

/*
 * Drives the needle Record screen through its recording and digitizing jobs, and checks its
 * pattern-stack file. RecordTest uses the fixture's screen. HandTo and PassAt move the simulated
 * head, Samples() counts the recorded points, and ScriptedAnswers queues answers to named message
 * boxes before the click that asks. Each recording case picks a job with RecordingClick or
 * DigitizingClick first and then reaches the run state, because points are taken only there.
 * RecordStackTest writes and reads userdata/LinePatternStack through SavePatternStack and
 * RestorePatternStack. It compares the file byte for byte with the pieces' own stream writers and
 * feeds back damaged copies.
 */
#include "screens/needle/Record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"
#include "support/FileSizeLimit.h"
#include "view/View.h"
#include "RecordFixture.h"

namespace {

using entities::Point;
using gui::widgets::ScriptedAnswers;

// Distance from p to the polyline.
float DistanceToPath(Point p, const std::vector<Point>& path) {
  // Starts far above any distance in these tests, so a path with fewer than two points returns 1e9
  // and every check against it fails.
  float best = 1e9f;
  for (size_t i = 1; i < path.size(); ++i) {
    const Point a = path[i - 1], b = path[i];
    const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // t is where the foot of the perpendicular falls along a→b, as a fraction of the segment. For
    // p (1,1) on (0,0)→(2,0), len2 is 4 and t is 2/4 = 0.5, so the foot is (1,0) and the distance
    // is 1. A zero-length segment measures to its start point.
    float t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    // Clamping t to [0,1] measures to the nearer end whenever the foot falls outside the segment.
    t = std::max(0.0f, std::min(1.0f, t));
    best = std::min(best, p.DistanceTo(Point(a.x + t * dx, a.y + t * dy)));
  }
  return best;
}

class RecordTest : public RecordScreenFixture {};

TEST_F(RecordTest, FreshShowLiftsTheDrivesAndOffersTheTwoJobs) {
  EXPECT_EQ(screen->screenmode, Record::SelectScreen);
  EXPECT_EQ(Axis(0).lifttarget, kLiftUp);
  EXPECT_EQ(Axis(1).lifttarget, kLiftUp);
  EXPECT_TRUE(Visible("recording.but") && Visible("digitizing.but"));
  EXPECT_FALSE(Visible("start.but") || Visible("ok.but") || Visible("save.but"));
  EXPECT_FALSE(screen->OnThreadLoop());
}

// A zig-zag traced in 0.05 inch steps: every sample lies on it, and the
// saved pattern, thinned, lies where it was traced.
TEST_F(RecordTest, RecordsAHandPathAndSavesItInPlace) {
  // Choosing recording only reaches the idle state; moving the hand there adds no samples until
  // StartClick.
  screen->RecordingClick(nullptr);
  EXPECT_EQ(screen->screenmode, Record::IdleScreen);
  EXPECT_TRUE(Visible("start.but"));
  HandTo(Point(1, 1));
  HandTo(Point(1.5f, 1));
  EXPECT_EQ(Samples(), 0u);  // nothing recorded while idle
  screen->StartClick(nullptr);
  EXPECT_EQ(screen->screenmode, Record::RunScreen);
  EXPECT_TRUE(Visible("pause.but"));
  // The path starts where the hand stood at Start, (1.5, 1). Four legs then run 1 in right and
  // alternately up to y 2 and down to y 1, ending at (5.5, 1).
  std::vector<Point> path = {Point(1.5f, 1)};
  for (int leg = 0; leg < 4; ++leg) {
    const Point from = path.back(), to(from.x + 1, leg % 2 ? 1.0f : 2.0f);
    for (int i = 1; i <= 28; ++i) {
      // t is the fraction of the leg covered after i steps of 0.05 in. On a √2 ≈ 1.414 in leg, i =
      // 28 gives 1.4/1.414 ≈ 0.99, so the hand stops just short of each corner and the next leg
      // starts from the corner itself.
      const float t = std::min(1.0f, i * 0.05f / from.DistanceTo(to));
      HandTo(Point(from.x + t * (to.x - from.x), from.y + t * (to.y - from.y)));
    }
    path.push_back(to);
  }
  // Four legs of 28 moves give 112 hand positions, and more than 80 of them must come back as
  // samples.
  const unsigned recorded = Samples();
  ASSERT_GT(recorded, 80u);
  // Raw samples must lie within 0.01 in of the traced path; a stray point is printed with the
  // failure.
  for (const Point& p : screen->actpat->points[0]) EXPECT_LT(DistanceToPath(p, path), 0.01f) << p.x << "," << p.y;
  // Pausing a run leads to the finish state, from which SaveClick stores the pattern under the
  // name Recorded and leaves for SaveQuiltOrPattern.
  screen->PauseGoClick(nullptr);
  EXPECT_EQ(screen->screenmode, Record::FinishScreen);
  EXPECT_TRUE(Visible("finished.but") && Visible("restart.but") && Visible("start.but"));
  screen->SaveClick(nullptr);
  EXPECT_EQ(Shown(), "SaveQuiltOrPattern");
  EXPECT_EQ(Glob::ifmgr->currentmode, NormalMode);
  ASSERT_EQ(Glob::qmgr->patterns.size(), 1u);
  PatternManager& saved = *Glob::qmgr->patterns[0];
  EXPECT_EQ(saved.GetName(), "Recorded");
  EXPECT_TRUE(Glob::qmgr->notsaved);
  // pointstran is read only after CalcTrans(0) has filled it.
  saved.CalcTrans(0);
  ASSERT_FALSE(saved.pointstran.empty());
  // Saving keeps fewer points than were sampled. They still start at the first sample's x of 1.5
  // and stay within 0.02 in of the path.
  EXPECT_LT(saved.pointstran[0].size(), recorded);  // thinned
  EXPECT_NEAR(saved.pointstran[0].front().x, 1.5f, 0.01f);
  for (const Point& p : saved.pointstran[0]) EXPECT_LT(DistanceToPath(p, path), 0.02f) << p.x << "," << p.y;
}

TEST_F(RecordTest, TooFastOnlyForALongStepThatTurnsSharply) {
  const struct {
    const char* what;
    float step, turn;
    bool warned;
  } cases[] = {{"0.3 in, 25 degrees", 0.3f, 25, true},
               {"0.15 in, 25 degrees", 0.15f, 25, false},
               {"0.3 in, 15 degrees", 0.3f, 15, false}};
  screen->RecordingClick(nullptr);
  screen->StartClick(nullptr);
  // The first pass has no direction yet.
  PassAt(Point(screen->lastx + 0.3f, screen->lasty + 0.3f));
  EXPECT_TRUE(Glob::view->flashmessagestr.empty());
  for (const auto& c : cases) {
    // The two previous positions make the last direction run along +x from (0,0) to (1,0). The new
    // point then lies step inches from (1,0) at turn degrees; for example, 0.3 in at 25° lands
    // near (1.272, 0.127).
    screen->lastlastx = 0, screen->lastlasty = 0;
    screen->lastx = 1, screen->lasty = 0;
    const float a = c.turn * float(M_PI) / 180;
    const unsigned before = Samples();
    PassAt(Point(1 + c.step * std::cos(a), c.step * std::sin(a)));
    // Only the long, sharp case sets the flash message; halving the step or cutting the turn to
    // 15° leaves it empty.
    EXPECT_EQ(!Glob::view->flashmessagestr.empty(), c.warned) << c.what;
    EXPECT_EQ(Samples(), before + 1) << c.what;  // the sample is taken all the same
  }
  const unsigned before = Samples();
  // A 0.005 in move is too short to add a sample.
  PassAt(Point(screen->lastx + 0.005f, screen->lasty));
  EXPECT_EQ(Samples(), before);
}

TEST_F(RecordTest, SnapsToTheQuarterInchGrid) {
  screen->RecordingClick(nullptr);
  screen->StartClick(nullptr);
  screen->curgridstate = GridOn;
  screen->curgridmode = Grid14;
  screen->cursnapgridmode = SnapGridOn;
  // 1.12 is nearest 1.0. 2.13 lies past the 2.125 midpoint, so it goes to 2.25, and the recorded
  // point takes the snapped value too.
  PassAt(Point(1.12f, 2.13f));
  EXPECT_FLOAT_EQ(screen->curposx, 1.0f);
  EXPECT_FLOAT_EQ(screen->curposy, 2.25f);
  EXPECT_FLOAT_EQ(screen->actpat->points[0].back().y, 2.25f);
  PassAt(Point(0.125f, 2.13f));
  EXPECT_FLOAT_EQ(screen->curposx, 0.25f);  // halves go away from zero
}

TEST_F(RecordTest, SaveNeedsMoreThanTenRecordedPoints) {
  // ShowScreen starts each round over at the job choice. Start takes the first sample and each
  // PassAt 0.1 in further adds one, so count samples result. 10 is refused and the screen stays on
  // Record; 11 is saved.
  for (unsigned count : {10u, 11u}) {
    Glob::ifmgr->ShowScreen("Record");
    screen->RecordingClick(nullptr);
    screen->StartClick(nullptr);
    for (unsigned i = 1; i < count; ++i) PassAt(Point(screen->lastx + 0.1f, screen->lasty));
    ASSERT_EQ(Samples(), count);
    screen->PauseGoClick(nullptr);
    screen->SaveClick(nullptr);
    EXPECT_EQ(Glob::qmgr->patterns.size(), count == 11 ? 1u : 0u) << count;
    EXPECT_EQ(Shown(), count == 11 ? "SaveQuiltOrPattern" : "Record") << count;
  }
}

TEST_F(RecordTest, BackAsksOnlyWhenAPathWouldBeLost) {
  screen->RecordingClick(nullptr);
  screen->StartClick(nullptr);
  screen->BackClick(nullptr);  // one point: no question
  EXPECT_EQ(screen->screenmode, Record::SelectScreen);
  screen->RecordingClick(nullptr);
  screen->StartClick(nullptr);
  PassAt(Point(screen->lastx + 0.1f, screen->lasty));
  // With two points, Back asks MBSureExit. No keeps the run; Yes drops the samples and returns to
  // the job choice, from which Back leaves for MainMenu in normal mode.
  ScriptedAnswers::Script("MBSureExit", "No");
  screen->BackClick(nullptr);
  EXPECT_EQ(screen->screenmode, Record::RunScreen);
  ScriptedAnswers::Script("MBSureExit", "Yes");
  screen->BackClick(nullptr);
  EXPECT_EQ(screen->screenmode, Record::SelectScreen);
  EXPECT_EQ(Samples(), 0u);
  screen->BackClick(nullptr);
  EXPECT_EQ(Shown(), "MainMenu");
  EXPECT_EQ(Glob::ifmgr->currentmode, NormalMode);
}

TEST_F(RecordTest, DigitisingTakesOnePointPerOk) {
  // MBNeedleDown is answered in advance, since entering digitizing runs through that box.
  ScriptedAnswers::Script("MBNeedleDown", "OK");
  screen->DigitizingClick(nullptr);
  EXPECT_EQ(Glob::ifmgr->currentmode, DigitizeMode);
  EXPECT_EQ(screen->screenmode, Record::RunScreen);
  EXPECT_TRUE(Visible("ok.but"));
  EXPECT_FALSE(Visible("finished.but"));
  const Point corners[] = {Point(1, 1), Point(3, 1), Point(3, 2), Point(3.02f, 2)};
  for (const Point& p : corners) {
    HandTo(p);
    screen->OkClick(nullptr);
  }
  ASSERT_EQ(Samples(), 3u);  // the last lies within 0.04 in of the one before
  // Each OK takes the point where the hand stands, so the second point is the corner (3, 1).
  EXPECT_NEAR(screen->actpat->points[0][1].x, 3, 0.005f);
  EXPECT_TRUE(Visible("finished.but") && Visible("eraselast.but"));
  // EraseLast removes one point. A declined MBSureRestart makes RestartClick return false and
  // keeps both points, and two digitized points are enough to save.
  screen->EraseLastClick(nullptr);
  EXPECT_EQ(Samples(), 2u);
  ScriptedAnswers::Script("MBSureRestart", "No");
  EXPECT_FALSE(screen->RestartClick(nullptr));
  EXPECT_EQ(Samples(), 2u);
  screen->SaveClick(nullptr);
  EXPECT_EQ(Shown(), "SaveQuiltOrPattern");
  EXPECT_EQ(Glob::qmgr->patterns.size(), 1u);
}

// The line-pattern stack file, on the screen as shown.
class RecordStackTest : public RecordTest {
 protected:
  // Creates the userdata folder the stack file is written into.
  void SetUp() override {
    RecordTest::SetUp();
    std::filesystem::create_directories("userdata");
  }
  // Builds a 21-point zig-zag from x 10 down to 0 in 0.5 in steps, with odd points at the given
  // height and even ones at 0.
  static PatternManagerPtr Piece(float height) {
    PatternManagerPtr piece(new PatternManager);
    piece->AddNewPointList();
    for (int i = 0; i <= 20; ++i) piece->AddPoint(Point(10 - i * 0.5f, i % 2 ? height : 0));
    piece->SetName("zigzag");
    piece->CommitTrans();
    return piece;
  }
  void TwoPieces() {
    // Three parallel lists hold one entry per piece, with stackptr on the second piece.
    screen->patternstack = {Piece(2), Piece(3.5f)};
    screen->heightstack = {2.0f, 3.5f};
    screen->height0stack = {2.0f, 2.0f};
    screen->stackptr = 1;
  }
  static std::string FileBytes() {
    std::ifstream in(kFile, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void WriteFile(const std::string& bytes) { std::ofstream(kFile, std::ios::binary) << bytes; }
  template <class T>
  static void PutRaw(std::ostream& out, T value) {
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
  }
  // The stack's lists belong together whatever a file held.
  void ExpectConsistent(const std::string& what) {
    // Whatever was read, the two height lists must match the piece count, and stackptr must index
    // a piece whenever there is one.
    const size_t n = screen->patternstack.size();
    EXPECT_EQ(screen->heightstack.size(), n) << what;
    EXPECT_EQ(screen->height0stack.size(), n) << what;
    if (n) {
      EXPECT_LT(size_t(screen->stackptr), n) << what;
    }
  }
  static constexpr const char* kFile = "userdata/LinePatternStack";
};

TEST_F(RecordStackTest, TwoPiecesAreWrittenFieldByFieldAndReadBack) {
  TwoPieces();
  ASSERT_EQ(screen->SavePatternStack(), 0);
  std::ostringstream expected;
  // Expected layout: the piece count as int16, then each piece's V2 and extended V2 streams. After
  // them come heightstack and height0stack values paired per piece (2,2 then 3.5,2), and last
  // stackptr as int16.
  PutRaw(expected, int16_t(2));
  for (const PatternManagerPtr& piece : screen->patternstack) {
    piece->WriteStreamV2(expected);
    piece->WriteStreamExtendedV2(expected);
  }
  for (float f : {2.0f, 2.0f, 3.5f, 2.0f}) PutRaw(expected, f);
  PutRaw(expected, int16_t(1));
  EXPECT_EQ(FileBytes(), expected.str());
  // The first piece's stream begins right after the two-byte count with the text StitchV2.
  EXPECT_EQ(FileBytes().substr(2, 8), "StitchV2");

  const std::vector<PatternManagerPtr> before = screen->patternstack;
  // Clearing stackptr shows that the restore takes the index 1 from the file.
  screen->stackptr = 0;
  ASSERT_EQ(screen->RestorePatternStack(), 0);
  ASSERT_EQ(screen->patternstack.size(), 2u);
  EXPECT_EQ(screen->heightstack, (std::vector<float>{2.0f, 3.5f}));
  EXPECT_EQ(screen->height0stack, (std::vector<float>{2.0f, 2.0f}));
  EXPECT_EQ(screen->stackptr, 1);
  EXPECT_EQ(screen->lastangle, std::vector<float>{0});
  for (size_t i = 0; i < 2; ++i) {
    PatternManager& a = *before[i];
    PatternManager& b = *screen->patternstack[i];
    // The restored pieces must give the same computed points within 0.001 in and keep their name.
    a.CalcTrans(0), b.CalcTrans(0);
    ASSERT_EQ(b.pointstran[0].size(), a.pointstran[0].size()) << i;
    for (unsigned j = 0; j < a.pointstran[0].size(); ++j)
      EXPECT_LT(a.pointstran[0][j].DistanceTo(b.pointstran[0][j]), 1e-3) << i << " " << j;
    EXPECT_EQ(b.GetName(), "zigzag");
  }
}

TEST_F(RecordStackTest, EmptyStackIsFourBytesAndLeavesTheIndexAlone) {
  screen->stackptr = 1;
  ASSERT_EQ(screen->SavePatternStack(), 0);
  // With no pieces, the file holds only the two-byte count and the two-byte index.
  EXPECT_EQ(FileBytes(), std::string("\0\0\1\0", 4));
  screen->stackptr = 5;
  // Restoring an empty stack succeeds but keeps the current stackptr of 5.
  EXPECT_EQ(screen->RestorePatternStack(), 0);
  EXPECT_TRUE(screen->patternstack.empty());
  EXPECT_EQ(screen->stackptr, 5);
  std::filesystem::remove(kFile);
  // A missing file returns -1. So does a one-byte file, too short for the count, and that failure
  // prints the stream state.
  EXPECT_EQ(screen->RestorePatternStack(), -1);
  WriteFile(std::string(1, '\2'));
  testing::internal::CaptureStdout();
  EXPECT_EQ(screen->RestorePatternStack(), -1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("stream state: [EOF, FAIL]"), std::string::npos);
}

// Every cut, flipped bits, a wrong count and an index past the end: never a
// crash, and a failed read leaves an empty stack.
TEST_F(RecordStackTest, DamagedFilesLeaveAConsistentStack) {
  TwoPieces();
  ASSERT_EQ(screen->SavePatternStack(), 0);
  const std::string good = FileBytes();
  std::vector<std::pair<std::string, std::string>> files;
  // Adds every prefix of the good file, from empty up to one byte short.
  for (size_t n = 0; n < good.size(); ++n) files.push_back({"cut at " + std::to_string(n), good.substr(0, n)});
  for (size_t at = 0; at < good.size(); at += 7) {
    std::string flipped = good;
    // Flips bits in every seventh byte, one byte per copy.
    flipped[at] = char(flipped[at] ^ 0x5A);
    files.push_back({"flip at " + std::to_string(at), flipped});
  }
  // Puts counts of -1, 3 and 30000 in place of the real 2.
  for (int16_t count : {int16_t(-1), int16_t(3), int16_t(30000)}) {
    std::string wrong = good;
    std::memcpy(&wrong[0], &count, 2);
    files.push_back({"count " + std::to_string(count), wrong});
  }
  std::string beyond = good;
  const int16_t seven = 7;
  // The last two bytes hold stackptr, and 7 points past both pieces.
  std::memcpy(&beyond[beyond.size() - 2], &seven, 2);
  // Stdout is captured so the stream-state messages of failed reads stay out of the test log; the
  // capture is discarded afterwards.
  testing::internal::CaptureStdout();
  for (const auto& f : files) {
    WriteFile(f.second);
    // A failed read must leave an empty stack; a read that succeeds on damaged bytes need only be
    // consistent.
    if (screen->RestorePatternStack() != 0) {
      EXPECT_TRUE(screen->patternstack.empty()) << f.first;
    }
    ExpectConsistent(f.first);
  }
  WriteFile(beyond);
  // An index past the end does not fail the read: both pieces load and stackptr becomes 0.
  EXPECT_EQ(screen->RestorePatternStack(), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(screen->patternstack.size(), 2u);
  EXPECT_EQ(screen->stackptr, 0);
}

TEST_F(RecordStackTest, AFailedSaveKeepsTheOldFile) {
  TwoPieces();
  ASSERT_EQ(screen->SavePatternStack(), 0);
  const std::string old = FileBytes();
  screen->patternstack.pop_back();
  screen->heightstack.pop_back();
  screen->height0stack.pop_back();
  screen->stackptr = 0;
  {
    // Caps file size at 10 bytes while saving, so the one-piece save fails with -1 and the file
    // still holds the two-piece bytes.
    ScopedFileSizeLimit full(10);
    EXPECT_EQ(screen->SavePatternStack(), -1);
  }
  EXPECT_EQ(FileBytes(), old);
}

}  // namespace

// The real program under Xvfb sews a quilt on the board simulator: opened
// from the library, re-aligned by hand, sewn through a jump, a thread break
// and a tie-off, left half-way with the needle position kept, and finished
// after the program was started again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "entities/Point.h"
#include "entities/PointList.h"
#include "model/PatternManager.h"
#include "model/QuiltManager.h"
#include "model/SequenceManager.h"
#include "QuiltRoad.h"
#include "support/KioskRun.h"
#include "support/Library.h"
#include "support/TempRoot.h"

namespace {

using entities::Point;
using testsupport::KioskRun;
using testsupport::ScreenPicture;
using namespace quiltroad;

// Counts per inch on both axes, calibrated.
const float kRes = 240;
// A target is on the path within this, and a travel arrives within it.
const float kNear = 0.05f;
// The longest step along the path between two executed targets: two
// travel steps at 3 in/s, for a target the Y unit ran one period late
// around a corner (see Positions).
const float kLongestStep = 0.6f;

// Display pixels of what is touched.
struct Spot {
  int x, y;
};
const Spot kFirstQuilt{200, 150};                // the library's first cell
const Spot kSideButton{kRightSquare, Row(262)};  // "Continue", the sequence's "Sew Quilt"
const Spot kRunButton{326 + 55, Row(202 + 27)};  // "OK", "Start", "Pause"
const Spot kEditorSew{697 + 28, Row(122)};       // the quilt editor's "Sew Quilt", square on the right
const Spot kBack{20 + 29, kPanel + 18 + 29};
// The buttons of a question box over the View, its top at y 231.
const int kMiddleBoxButtonY = BoxButtonY(231);

const char kCatalog[] = "userdata/quilts/Road Tests/";
const char kQuiltName[] = "Three Patterns";
const char kWorkInProgress[] = "userdata/quilts/Work In Progress/Three Patterns.vlq";

// The quilt as drawn: a 10 in line, a 3 in square reached by a jump stitch,
// and a zigzag reached after a tie-off. Its reference point is the zigzag's
// end.
const std::vector<Point> kLine = {{1, 1}, {11, 1}};
const std::vector<Point> kSquare = {{12, 2}, {15, 2}, {15, 5}, {12, 5}, {12, 2}};
const std::vector<Point> kZigzag = {{11, 3}, {10, 4}, {9, 3}, {8, 4}, {7, 3}, {6, 4}, {5, 3}};
const Point kReference(5, 3);
// Where the operator brings the needle for that point: the whole quilt is
// sewn this far away from where it was drawn.
const Point kShift(1, 0.5f);
// The tie-off length set: the jump leaves this far back on the line and
// lands this far into the square, and stitches back to its start.
const float kTieIn = 0.2f;

// A path through corners, walked by the distance along it.
class KnownPath {
 public:
  explicit KnownPath(std::vector<Point> points) : corners(std::move(points)) {
    distances.push_back(0);
    for (size_t i = 1; i < corners.size(); ++i)
      distances.push_back(distances.back() + corners[i - 1].DistanceTo(corners[i]));
  }
  float Length() const { return distances.back(); }
  Point Start() const { return corners.front(); }
  Point End() const { return corners.back(); }
  float DistanceOfCorner(size_t i) const { return distances[i]; }
  Point At(float distance) const {
    size_t i = 1;
    while (i + 1 < corners.size() && distances[i] < distance) ++i;
    const float length = distances[i] - distances[i - 1];
    const float t = length > 0 ? std::max(0.0f, std::min(1.0f, (distance - distances[i - 1]) / length)) : 0;
    return corners[i - 1] + (corners[i] - corners[i - 1]) * t;
  }

  // How far `p` lies from the path.
  float Off(Point p) const {
    float best = 1e9f;
    for (size_t i = 1; i < corners.size(); ++i) best = std::min(best, Project(i, p).second);
    return best;
  }
  // The distance along the path of the place `p` marks, for a needle that
  // was last at `previous`: where the path passes by `p` more than once (it
  // touches and runs over itself), the first place not behind `previous`.
  float Along(Point p, float previous) const {
    float ahead = 1e9f, nearest = 0, nearestoff = 1e9f;
    for (size_t i = 1; i < corners.size(); ++i) {
      const std::pair<float, float> at = Project(i, p);
      if (at.second <= kNear && at.first >= previous - 0.02f) ahead = std::min(ahead, at.first);
      if (at.second < nearestoff) nearestoff = at.second, nearest = at.first;
    }
    return ahead < 1e9f ? ahead : nearest;
  }

 private:
  // Along the piece from corner i-1 to i: the distance along the path of
  // the place nearest to `p`, and how far off `p` lies.
  std::pair<float, float> Project(size_t i, Point p) const {
    const Point a = corners[i - 1], b = corners[i];
    const float length = a.DistanceTo(b);
    float t = length > 0 ? (p - a).Dot(b - a) / (length * length) : 0;
    t = std::max(0.0f, std::min(1.0f, t));
    return {distances[i - 1] + t * length, (a + (b - a) * t).DistanceTo(p)};
  }

  std::vector<Point> corners;
  std::vector<float> distances;
};

// The quilt's stitch path where it is sewn, jump and tie-off travel
// included: the distances the program keeps.
KnownPath DrawnPath() {
  std::vector<Point> all;
  for (const std::vector<Point>* part : {&kLine, &kSquare, &kZigzag})
    for (const Point& p : *part) all.push_back(p + kShift);
  return KnownPath(all);
}

// Where the needle goes: the drawn path with the jump's tie-in, back along
// the line, across, and back to the square's start.
KnownPath SewnPath() {
  std::vector<Point> all;
  for (const Point& p : kLine) all.push_back(p + kShift);
  const Point back(-kTieIn, 0), on(kTieIn, 0);
  all.push_back(kLine.back() + kShift + back);
  all.push_back(kSquare.front() + kShift + on);
  for (const std::vector<Point>* part : {&kSquare, &kZigzag})
    for (const Point& p : *part) all.push_back(p + kShift);
  return KnownPath(all);
}

// --- the fixture files ---

PatternManagerPtr Pattern(const std::vector<Point>& points, const std::string& iname) {
  PatternManagerPtr pattern(new PatternManager);
  pattern->AddNewPointList();
  for (const Point& p : points) pattern->AddPoint(p);
  pattern->SetIName(iname);
  return pattern;
}

void WriteQuilt(const std::string& path) {
  QuiltManager quilt;
  quilt.SetName(kQuiltName);
  const std::pair<const std::vector<Point>*, TransitionType::TransitionType> parts[] = {
      {&kLine, TransitionType::Continuous}, {&kSquare, TransitionType::JumpStitch}, {&kZigzag, TransitionType::TieOff}};
  std::vector<std::string> inames;
  for (const auto& part : parts) {
    inames.push_back(std::to_string(1001 + inames.size()));
    quilt.Add(Pattern(*part.first, inames.back()));
  }
  // The sequence screen's way of ordering: each pattern, then the way it is
  // reached from the one before.
  SequenceManager& order = *quilt.seqmgr;
  for (size_t i = 0; i < inames.size(); ++i) {
    order.SetCurIName(inames[i]);
    order.CommitCur();
    order.current--;
    order.SetCurTrans(parts[i].second);
    order.CommitCur();
  }
  quilt.refp = kReference;
  quilt.refpoint = true;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  ASSERT_EQ(0, quilt.WriteFile(path));
}

// The configuration of machine slot 1: the delivered template with the
// road's settings put in, so the program starts calibrated and asks nothing
// it need not.
void WriteConfiguration(const testsupport::TempRoot& root) {
  const std::vector<std::pair<std::string, std::string>> settings = {
      {"Xres", "240"},
      {"Yres", "240"},
      {"sew.minips", "2.0"},
      {"sew.maxips", "2.4"},
      {"machine.starttime", "20000"},
      {"machine.sstime", "20000"},
      {"machine.ssdelay", "20000"},
      {"machine.sspause", "20000"},
      {"machine.tieoffdelay", "20000"},
      {"machine.tieoffpause", "20000"},
      {"machine.tieoffstitchlength", std::to_string(kTieIn)},
      {"autobackup", "1"},
      {"timersdisabled", "1"},
      {"realignpromptdisabled", "1"},
      {"warningsound", "0"},
  };
  std::ifstream in(testsupport::SourceDir() + "data/conf/stitch.conf.bak");
  std::ostringstream out;
  std::set<std::string> done;
  for (std::string line; std::getline(in, line);) {
    const std::string name = line.substr(0, line.find('='));
    for (const auto& s : settings)
      if (s.first == name) line = name + "=" + s.second, done.insert(name);
    out << line << "\n";
  }
  for (const auto& s : settings)
    if (!done.count(s.first)) out << s.first << "=" << s.second << "\n";
  root.Write("conf/stitch1.conf", out.str());
}

// --- what the simulator and the program logged ---

struct Target {
  double ms;
  Point at;  // inches
};

struct RelayEdge {
  double ms;
  int relay;
  bool closed;
};

struct BoardRecord {
  std::vector<Target> targets;
  std::vector<RelayEdge> edges;
  int queued = -1;  // the longer queue of the last status
};

// The simulator's log from byte `from` to byte `to`.
BoardRecord ReadBoardLog(const std::string& log, size_t from = 0, size_t to = std::string::npos) {
  BoardRecord record;
  from = std::min(from, log.size());
  std::istringstream lines(log.substr(from, to == std::string::npos ? to : to - from));
  for (std::string line; std::getline(lines, line);) {
    double ms = 0;
    int x = 0, y = 0, relay = 0, position = 0, queue = 0;
    char state[8] = "";
    if (sscanf(line.c_str(), "%lf ms target x %d y %d", &ms, &x, &y) == 3)
      record.targets.push_back({ms, Point(x / kRes, y / kRes)});
    else if (sscanf(line.c_str(), "%lf ms relay%d %7s", &ms, &relay, state) == 3)
      record.edges.push_back({ms, relay, std::string(state) == "closed"});
    else if (sscanf(line.c_str(), "%*c pos %d queue %d", &position, &queue) == 2)
      record.queued = line[0] == 'X' ? queue : std::max(record.queued, queue);
  }
  return record;
}

// Where the needle stood at each target line, as far as `path` tells. The X
// and Y units queue their targets apart: a board period that finds one queue
// empty (the link fell behind, or repeated a command after a late answer)
// runs only the other, and that axis stays a target ahead until the queues
// run dry. Such a line shows one axis a target behind; the place it stands
// for takes that axis from the next line.
std::vector<Point> Positions(const std::vector<Target>& targets, const KnownPath& path) {
  std::vector<Point> positions;
  for (size_t i = 0; i < targets.size(); ++i) {
    Point p = targets[i].at;
    if (path.Off(p) >= kNear && i + 1 < targets.size()) {
      const Point next = targets[i + 1].at;
      if (path.Off(Point(p.x, next.y)) < kNear) p.y = next.y;
      else if (path.Off(Point(next.x, p.y)) < kNear) p.x = next.x;
    }
    positions.push_back(p);
  }
  return positions;
}

// When relay 1 (start/stop) closed, in order.
std::vector<double> StartStopPulses(const BoardRecord& record) {
  std::vector<double> pulses;
  for (const RelayEdge& e : record.edges)
    if (e.relay == 1 && e.closed) pulses.push_back(e.ms);
  return pulses;
}

bool PulseBetween(const std::vector<double>& pulses, double from, double to) {
  return std::any_of(pulses.begin(), pulses.end(), [&](double ms) { return ms >= from && ms <= to; });
}

// The first target sent after `from` in the program's log ("SENDXY: X 1.00 Y 2.00").
Point FirstSentAfter(const std::string& log, size_t from) {
  Point p(-1000, -1000);
  const size_t at = log.find("SENDXY: ", from);
  if (at != std::string::npos) sscanf(log.c_str() + at, "SENDXY: X %f Y %f", &p.x, &p.y);
  return p;
}

// --- driving the program ---

class QuiltSewingEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!KioskRun::MissingTools().empty()) GTEST_SKIP() << "missing: " << KioskRun::MissingTools();
    run.reset(new KioskRun);
    WriteConfiguration(run->Root());
    ASSERT_NO_FATAL_FAILURE(WriteQuilt(run->Root().Path(std::string(kCatalog) + kQuiltName + ".vlq")));
  }
  size_t Mark() const { return run->KioskLog().size(); }
  size_t BoardMark() const { return run->BoardLog().size(); }
  std::string Tail() const {
    const std::string log = run->KioskLog();
    return log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
  }

  // Waits for `text` in what the program printed after `from`.
  void Expect(size_t from, const std::string& text, int ms = 20000) {
    ASSERT_TRUE(run->WaitForKioskLogAfter(from, text, ms)) << "no '" << text << "' in\n" << Tail();
  }
  // A touch, once the program takes touches again, that leads to `text` in
  // its log.
  void TapFor(Spot spot, const std::string& text) {
    ASSERT_TRUE(run->WaitUntilListening()) << Tail();
    const size_t from = Mark();
    ASSERT_TRUE(run->Tap(spot.x, spot.y));
    ASSERT_NO_FATAL_FAILURE(Expect(from, text));
  }
  // The run button, once: a second touch would pause or stop again.
  void Run(const std::string& text, int ms = 15000) {
    const size_t from = Mark();
    ASSERT_TRUE(run->Tap(kRunButton.x, kRunButton.y));
    ASSERT_NO_FATAL_FAILURE(Expect(from, text, ms));
  }
  // Answers the question box that starts with `line`, put up after log byte
  // `from`, with the button at (x, y).
  void Answer(size_t from, const std::string& line, int x, int y) {
    ASSERT_NO_FATAL_FAILURE(Expect(from, "MessageBox::Popup(" + line));
    ASSERT_TRUE(run->AnswerBox(line, x, y)) << "the box did not end\n" << Tail();
  }
  // The carriage pushed by hand to `p` (quilt inches); there once the
  // simulator answers the status asked after it.
  void Hand(Point p) {
    const size_t from = BoardMark();
    run->BoardCommand("hand " + std::to_string(std::lround(p.x * kRes)) + " " + std::to_string(std::lround(p.y * kRes)));
    run->BoardCommand("status");
    ASSERT_TRUE(run->WaitForBoardLogAfter(from, "relays ")) << run->BoardLog();
  }
  // Waits until the needle, sewing from the simulator's log size `from`
  // on, has passed `distance` along `path`.
  void WaitToPass(const KnownPath& path, float distance, size_t from, int ms = 30000) {
    float along = 0;
    for (int waited = 0; waited < ms; waited += 50) {
      along = 0;
      const std::vector<Target> targets = ReadBoardLog(run->BoardLog(), from).targets;
      for (const Target& t : targets) along = path.Along(t.at, along);
      if (along >= distance) return;
      Pause(*run, 50);
    }
    FAIL() << "the needle did not pass " << distance << " in; it is at " << along << " in\n" << Tail();
  }

  // Starts the program and answers its start-up question. The board's link
  // is probed once at start: on a machine too busy to answer in time the
  // program falls back to demo mode, and is started again.
  void StartConnected() {
    bool connected = false;
    for (int attempt = 0; attempt < 3 && !connected; ++attempt) {
      ASSERT_TRUE(run->StartKiosk());
      for (int waited = 0; waited < 30000; waited += 100) {
        const std::string log = run->KioskLog();
        connected = log.find("*MOTORS CONNECTED*") != std::string::npos;
        if (connected || log.find("*DEMO MODE*") != std::string::npos) break;
        Pause(*run, 100);
      }
      if (!connected) run->StopKiosk();
    }
    ASSERT_TRUE(connected) << Tail();
    ASSERT_NO_FATAL_FAILURE(Answer(0, "Move the machine to the middle", kOneButtonX, kBoxButtonY));
  }

  // From the main menu to the sewing screen: the first quilt of the first
  // catalog opened in the library browser, re-aligned with the needle
  // brought by hand to `needle`, and the sequence taken as it is. Returns
  // the simulator's log size once the needle stood there.
  size_t OpenAndSew(Point needle) {
    size_t handed = 0;
    [&] {
      ASSERT_NO_FATAL_FAILURE(BrowseQuilts(*run));
      ASSERT_NO_FATAL_FAILURE(TapFor(kFirstQuilt, "Selector::OnMouseButtonDown"));
      ASSERT_NO_FATAL_FAILURE(TapFor(kSideButton, "SCR::EventShowHandler(ReAlign)"));
      ASSERT_NO_FATAL_FAILURE(TapFor(kSideButton, "[Continue]"));  // the needle to the point, then "OK"
      ASSERT_NO_FATAL_FAILURE(Hand(needle));
      handed = BoardMark();
      ASSERT_NO_FATAL_FAILURE(TapFor(kRunButton, "SCR::EventShowHandler(QEditMain)"));
      ASSERT_NO_FATAL_FAILURE(TapFor(kEditorSew, "SCR::EventShowHandler(Sequence)"));
      const size_t from = Mark();
      ASSERT_NO_FATAL_FAILURE(TapFor(kSideButton, "SCR::EventShowHandler(SewQuilt)"));
      // The needle travels to the sewing position and marks it.
      ASSERT_NO_FATAL_FAILURE(Answer(from, "Please set the regulated stitch length", kOneButtonX, kMiddleBoxButtonY));
    }();
    return handed;
  }

  std::unique_ptr<KioskRun> run;
};

TEST_F(QuiltSewingEndToEndTest, SewsThroughAThreadBreakAndARestartToTheEnd) {
  const KnownPath drawn = DrawnPath(), sewn = SewnPath();
  ASSERT_TRUE(run->StartBoard({"--do", "lifttime 50"})) << run->BoardLog();
  ASSERT_NO_FATAL_FAILURE(StartConnected());
  const Point firstneedle = kReference + kShift;
  const size_t handed = OpenAndSew(firstneedle);
  ASSERT_FALSE(HasFatalFailure());
  const size_t started = BoardMark();
  ASSERT_NO_FATAL_FAILURE(Run("StitchMode::Sewing"));

  // A thread break half-way: the machine stops where the needle is, and the
  // targets still queued are dropped.
  ASSERT_NO_FATAL_FAILURE(WaitToPass(sewn, sewn.Length() / 2, started));
  const size_t breaking = BoardMark();
  size_t from = Mark();
  run->BoardCommand("threadbreak 1");
  run->BoardCommand("status");
  ASSERT_NO_FATAL_FAILURE(Expect(from, "StitchMode::ThreadBreakDetected"));
  for (int waited = 0; waited < 5000 && ReadBoardLog(run->BoardLog(), breaking).edges.size() < 2; waited += 50)
    Pause(*run, 50);  // the stop pulse
  run->BoardCommand("threadbreak 0");
  ASSERT_NO_FATAL_FAILURE(TapFor(kBack, "StitchMode::IdlingReleased"));
  ASSERT_TRUE(run->WaitUntilListening()) << Tail();  // the screen drops touches as it takes one
  const size_t resuming = BoardMark();
  const size_t resumed = Mark();
  ASSERT_NO_FATAL_FAILURE(Run("StitchMode::Sewing"));
  {
    const BoardRecord stopped = ReadBoardLog(run->BoardLog(), breaking, resuming);
    EXPECT_EQ(2u, stopped.edges.size()) << "relay 1 gives one stop pulse";
    // Of the targets queued when the sensor broke, only the one on the line
    // when it was read may run, and one run just before the status was taken.
    EXPECT_GT(stopped.queued, 2);
    EXPECT_LE(stopped.targets.size(), 2u);
    const std::string log = run->KioskLog();
    const size_t seen = log.find("StitchMode::ThreadBreakDetected");
    EXPECT_EQ(std::string::npos, log.substr(seen, resumed - seen).find("SENDXY")) << "no target after the break";
    // Start goes to the position stored, where the needle rests.
    const std::vector<Target> sewnbefore = ReadBoardLog(run->BoardLog(), started, resuming).targets;
    ASSERT_FALSE(sewnbefore.empty());
    const Point rest = sewnbefore.back().at;
    const Point stored = FirstSentAfter(log, resumed);
    EXPECT_LT(stored.DistanceTo(rest), kNear) << stored.x << "," << stored.y;
    for (int waited = 0; waited < 5000 && ReadBoardLog(run->BoardLog(), resuming).targets.empty(); waited += 50)
      Pause(*run, 50);
    const std::vector<Target> after = ReadBoardLog(run->BoardLog(), resuming).targets;
    ASSERT_FALSE(after.empty());
    EXPECT_LT(after.front().at.DistanceTo(stored), kNear);
  }

  // The tie-off: the operator cuts the threads and starts again; the needle
  // travels to the zigzag and marks it, and sews on at the next start.
  from = Mark();
  ASSERT_NO_FATAL_FAILURE(Expect(from, "StitchMode::TieOff", 60000));
  ASSERT_NO_FATAL_FAILURE(Run("StitchMode::MoveToPoint"));
  ASSERT_NO_FATAL_FAILURE(Expect(from, "StitchMode::IdlingReleased", 30000));
  const size_t zigzagstart = BoardMark();
  ASSERT_NO_FATAL_FAILURE(Run("StitchMode::Sewing"));

  // Half-way along the zigzag the operator pauses and leaves, keeping the
  // needle position: the work in progress holds it.
  const float zigzag = drawn.Length() - drawn.DistanceOfCorner(kLine.size() + kSquare.size());
  ASSERT_NO_FATAL_FAILURE(WaitToPass(sewn, sewn.Length() - zigzag / 2, zigzagstart));
  ASSERT_NO_FATAL_FAILURE(Run("StitchMode::IdlingHold"));
  // The screen drops touches for a moment after its run controls.
  ASSERT_TRUE(run->WaitUntilListening()) << Tail();
  from = Mark();
  ASSERT_TRUE(run->Tap(kBack.x, kBack.y));
  ASSERT_NO_FATAL_FAILURE(Answer(from, "Do you want to save", kFirstOfTwoX, kBoxButtonY));
  ASSERT_NO_FATAL_FAILURE(Expect(from, "SCR::EventShowHandler(Sequence)"));
  const Point paused = ReadBoardLog(run->BoardLog()).targets.back().at;
  QuiltManager saved;
  ASSERT_EQ(0, saved.LoadFile(run->Root().Path(kWorkInProgress)));
  EXPECT_TRUE(saved.IsWorkInProgress());
  EXPECT_NEAR(drawn.Along(paused, drawn.Length() - zigzag), saved.seqmgr->curdistance, kNear);
  EXPECT_TRUE(saved.refpoint);
  EXPECT_LT(Point(saved.refp).DistanceTo(paused), kNear);
  EXPECT_EQ(0, run->StopKiosk());

  // Started again, the program opens the work in progress and sews on from
  // the position kept to the end, then shows the quilt editor.
  const size_t secondrun = BoardMark();
  ASSERT_NO_FATAL_FAILURE(StartConnected());
  const size_t handedagain = OpenAndSew(saved.refp);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_NE(std::string::npos, run->KioskLog().find("curpagename: userdata/quilts/Work In Progress/"))
      << "opened from the work in progress catalog";
  from = Mark();
  ASSERT_NO_FATAL_FAILURE(Run("StitchMode::Sewing"));
  ASSERT_NO_FATAL_FAILURE(Expect(from, "SCR::EventShowHandler(QEditMain)", 60000));
  const ScreenPicture editor(run->Screenshot("editor.png"));
  EXPECT_EQ(0, run->StopKiosk());

  // --- the needle's way, from the simulator's log ---
  const std::string log = run->BoardLog();
  const BoardRecord first = ReadBoardLog(log, handed, secondrun), second = ReadBoardLog(log, handedagain);
  const std::vector<double> firstpulses = StartStopPulses(first), secondpulses = StartStopPulses(second);
  ASSERT_FALSE(firstpulses.empty());
  ASSERT_FALSE(secondpulses.empty());

  // The travel to the start runs straight from where the needle was
  // brought, before the start pulse.
  const KnownPath travel({firstneedle, sewn.Start()});
  const std::vector<Point> travelled = Positions(first.targets, travel);
  std::vector<Target> sewing;
  for (size_t i = 0; i < first.targets.size(); ++i) {
    if (first.targets[i].ms < firstpulses.front()) {
      EXPECT_LT(travel.Off(travelled[i]), kNear) << "travel target " << travelled[i].x << "," << travelled[i].y;
    } else {
      sewing.push_back(first.targets[i]);
    }
  }
  ASSERT_FALSE(sewing.empty());
  ASSERT_LT(sewing.size(), first.targets.size()) << "no travel";
  EXPECT_LT(first.targets[first.targets.size() - sewing.size() - 1].at.DistanceTo(sewn.Start()), kNear)
      << "the travel ends at the start";
  // After the restart the needle travels from the position kept to the one
  // stored, then sews on.
  const Point kept = drawn.At(saved.seqmgr->curdistance);
  bool arrived = false;
  for (const Target& t : second.targets) {
    arrived = arrived || t.ms >= secondpulses.front();
    if (!arrived) {
      EXPECT_LT(t.at.DistanceTo(kept), kNear) << "travel target " << t.at.x << "," << t.at.y;
    }
    sewing.push_back(t);
  }

  // Every target lies on the path; the distance along it only rises, in
  // steps no longer than a travel's, from the start to the end.
  float along = 0;
  double leftstart = -1, reachedtieoff = -1, lefttieoff = -1, reachedend = -1;
  const float tieoff = sewn.DistanceOfCorner(kLine.size() + 2 + kSquare.size() - 1);
  const std::vector<Point> positions = Positions(sewing, sewn);
  for (size_t i = 0; i < sewing.size(); ++i) {
    const Point p = positions[i];
    const double ms = sewing[i].ms;
    EXPECT_LT(sewn.Off(p), kNear) << "target " << p.x << "," << p.y;
    const float next = sewn.Along(p, along);
    EXPECT_GE(next, along - 0.02f) << "back from " << along << " to " << next;
    EXPECT_LE(next, along + kLongestStep) << "skipped from " << along << " to " << next;
    along = next;
    if (leftstart < 0 && along > kNear) leftstart = ms;
    if (reachedtieoff < 0 && along >= tieoff - kNear) reachedtieoff = ms;
    if (lefttieoff < 0 && along > tieoff + kNear) lefttieoff = ms;
    if (reachedend < 0 && along >= sewn.Length() - kNear) reachedend = ms;
  }
  EXPECT_LT(sewing.back().at.DistanceTo(sewn.End()), kNear);
  ASSERT_TRUE(leftstart > 0 && reachedtieoff > 0 && lefttieoff > 0 && reachedend > 0);
  // Relay 1 starts the machine before the first stitch and stops it at the
  // tie-off and at the end.
  EXPECT_LT(firstpulses.front(), leftstart);
  EXPECT_TRUE(PulseBetween(firstpulses, reachedtieoff, lefttieoff)) << reachedtieoff << " " << lefttieoff;
  EXPECT_TRUE(PulseBetween(secondpulses, reachedend, 1e12)) << reachedend;

  // The quilt editor is on show, with the quilt and its buttons.
  ASSERT_TRUE(editor.Loaded());
  std::set<Uint32> view, panel;
  for (int y = 0; y < 682; y += 2)
    for (int x = 0; x < 768; x += 2) view.insert(editor.Rgb(x, y));
  for (int y = 682 + 122; y < 682 + 319; y += 2)
    for (int x = 22; x < 754; x += 2) panel.insert(editor.Rgb(x, y));
  EXPECT_GT(view.size(), 2u);
  EXPECT_GT(panel.size(), 10u);
}

// --- the run command's own road ---

// The run command on a fresh root: a new quilt of a 3 x 2 in block entered
// by hand, a pantograph of the built-in arc, sewn from "Start" to the end on
// the simulator exactly as the run command starts it.
class RunCommandSewingEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!KioskRun::MissingTools().empty()) GTEST_SKIP() << "missing: " << KioskRun::MissingTools();
    run.reset(new KioskRun);
  }
  void Tap(int x, int y) { ASSERT_NO_FATAL_FAILURE(TapWhenListening(*run, x, y)); }
  // Taps the run button and waits for one of `endings` in what the program
  // prints after it: the one seen, or "" after `ms` milliseconds.
  std::string RunUntil(const std::vector<std::string>& endings, int ms = 60000) {
    EXPECT_TRUE(run->WaitUntilListening()) << run->KioskLog();
    const size_t from = run->KioskLog().size();
    EXPECT_TRUE(run->Tap(kRunButton.x, kRunButton.y));
    for (int waited = 0; waited < ms; waited += 100) {
      const std::string log = run->KioskLog().substr(from);
      for (const std::string& ending : endings)
        if (log.find(ending) != std::string::npos) return ending;
      Pause(*run, 100);
    }
    return "";
  }

  const testsupport::TempFolder datahome{"marlo-xdg"};
  const std::string root = datahome.path + "/marlo/";
  std::unique_ptr<KioskRun> run;
};

// The stitch path of a quilt file: its patterns' lines in the stitching order.
KnownPath QuiltPath(const std::string& file) {
  QuiltManager quilt;
  EXPECT_EQ(0, quilt.LoadFile(file));
  std::vector<Point> all;
  for (const std::string& iname : quilt.seqmgr->patinames) {
    const PatternManagerPtr pattern = quilt.GetPatternByIName(iname);
    if (!pattern) continue;
    pattern->CalcTrans(0);
    for (const PointList& list : pattern->pointstran)
      for (const Point& p : list) all.push_back(p);
  }
  if (all.empty()) all.push_back(Point(1e6f, 1e6f));
  return KnownPath(all);
}

TEST_F(RunCommandSewingEndToEndTest, SewsANewPantographToTheEnd) {
  ASSERT_TRUE(run->StartRunCommand({"MARLO_ROOT=", "MARLO_USBDRIVE=", "XDG_DATA_HOME=" + datahome.path}));
  ASSERT_TRUE(run->AnswerBox("Configuration file was updated.", kOneButtonX, kBoxButtonY, 60000)) << run->KioskLog();
  ASSERT_TRUE(run->AnswerBox("Move the machine", kOneButtonX, kBoxButtonY, 60000)) << run->KioskLog();

  ASSERT_NO_FATAL_FAILURE(Tap(kLeftSquare, Row(122)));  // "Design/Sew Quilt"
  ASSERT_TRUE(Shows(*run, "DSQuilt")) << run->KioskLog();
  ASSERT_NO_FATAL_FAILURE(Tap(kLeftSquare, Row(192)));  // "Start New"
  ASSERT_TRUE(Shows(*run, "QEditAdd")) << run->KioskLog();
  ASSERT_NO_FATAL_FAILURE(Tap(kLeftSquare, Row(122)));  // "Pantograph"
  ASSERT_NO_FATAL_FAILURE(Tap(kLeftSquare, Row(262)));  // "Enter Rectangle Manually"
  // The keypad: width 3 in, then height 2 in.
  const Spot clear{571, 826}, enter{571, 942}, two{456, 912}, three{514, 912};
  for (const Spot key : {clear, three, enter, Spot{kLeftSquare, Row(262)}, clear, two, enter})
    ASSERT_NO_FATAL_FAILURE(Tap(key.x, key.y));
  ASSERT_NO_FATAL_FAILURE(Tap(kSideButton.x, kSideButton.y));  // "Continue"
  ASSERT_NO_FATAL_FAILURE(Tap(kSideButton.x, kSideButton.y));  // the block as it lies: "Finished"
  ASSERT_TRUE(Shows(*run, "Selector")) << run->KioskLog();
  ASSERT_NO_FATAL_FAILURE(Tap(130, 120));                       // "Arc" of "Computer Art Patterns"
  ASSERT_NO_FATAL_FAILURE(Tap(kSideButton.x, kSideButton.y));  // "Continue"
  ASSERT_NO_FATAL_FAILURE(Tap(kSideButton.x, kSideButton.y));  // the arc as it is: "Finish"
  ASSERT_NO_FATAL_FAILURE(Tap(kSideButton.x, kSideButton.y));  // the pantograph: "Finished"
  ASSERT_NO_FATAL_FAILURE(Tap(kSideButton.x, kSideButton.y));  // the clipping: "Accept"
  ASSERT_TRUE(run->AnswerBox("Do you want to commit the transitions?", kFirstOfTwoX, kBoxButtonY)) << run->KioskLog();
  ASSERT_TRUE(Shows(*run, "QEditMain")) << run->KioskLog();
  ASSERT_NO_FATAL_FAILURE(Tap(kEditorSew.x, kEditorSew.y));  // "Sew Quilt"
  ASSERT_TRUE(Shows(*run, "Sequence")) << run->KioskLog();
  ASSERT_NO_FATAL_FAILURE(Tap(384, 201));                       // the arc, the first to quilt
  ASSERT_NO_FATAL_FAILURE(Tap(kSideButton.x, kSideButton.y));  // "Continue"
  ASSERT_NO_FATAL_FAILURE(Tap(kSideButton.x, kSideButton.y));  // "Sew Quilt"
  ASSERT_TRUE(Shows(*run, "SewQuilt")) << run->KioskLog();
  ASSERT_TRUE(run->AnswerBox("Please set the regulated stitch length", kOneButtonX, kMiddleBoxButtonY, 60000))
      << run->KioskLog();

  // "Start", and again after each tie-off, until the quilt is sewn.
  const std::string done = "Stitching is complete", obstruction = "StitchMode::BumpDetected";
  std::string ended;
  for (int start = 0; start < 10 && ended != done && ended != obstruction; ++start)
    ended = RunUntil({done, obstruction, "StitchMode::TieOff", "StitchMode::IdlingReleased"});
  ASSERT_EQ(done, ended) << run->KioskLog();
  const std::string log = run->KioskLog();
  EXPECT_EQ(std::string::npos, log.find("Not ready to send!")) << log;
  EXPECT_EQ(std::string::npos, log.find(obstruction)) << log;
  ASSERT_TRUE(run->AnswerBox("Do you want to realign the quilt?", kFirstOfThreeX, kMiddleBoxButtonY)) << run->KioskLog();
  ASSERT_TRUE(Shows(*run, "QEditMain")) << run->KioskLog();

  // From the first start pulse on, every target lies on the quilt's path,
  // and the last is its end.
  const KnownPath path = QuiltPath(root + "userdata/quilts/Work In Progress/UNSAVED.vlq");
  const BoardRecord board = ReadBoardLog(testsupport::ReadWholeFile(root + "simulator/boardsim.log"));
  const std::vector<double> pulses = StartStopPulses(board);
  ASSERT_FALSE(pulses.empty());
  std::vector<Target> sewing;
  for (const Target& t : board.targets)
    if (t.ms > pulses.front()) sewing.push_back(t);
  ASSERT_GT(sewing.size(), 10u);
  for (const Point& p : Positions(sewing, path)) EXPECT_LT(path.Off(p), kNear) << "target " << p.x << "," << p.y;
  EXPECT_LT(sewing.back().at.DistanceTo(path.End()), kNear);
  EXPECT_EQ(143, run->StopKiosk(20000));
}

}  // namespace

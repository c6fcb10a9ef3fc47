/*
 * Builds the fan: each copy is the baked base turned about its own centre and carried round the
 * pivot by its index times the angle step. The circle sweeps tie that step to the repeat count.
 * Every value handler funnels into Refresh, and FinishClick swaps the base in the quilt for the
 * joined fan or the loose copies.
 */
#include <cmath>
#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "screens/generators/CopyChain.h"
#include "screens/generators/FanPattern.h"

using entities::Point;

namespace {

// Copies whose ends are closer than this in sum, or one by one, meet.
const double kJoinTolerance = 0.01;

}  // namespace

float FanPattern::SweepDegrees() const {
  const std::string sweep = sweepsw->GetValString();
  if (sweep == "Quarter Circle") return 90;
  if (sweep == "Half Circle") return 180;
  if (sweep == "Full Circle") return 360;
  return 0;
}

// The base is baked, so its points lie about its offset unturned: the copy's
// points turn about the offset, and the offset turns about the pivot.
PatternManagerPtr FanPattern::TurnedCopy(int index) const {
  PatternManagerPtr copy(new PatternManager(fanpattern.get(), 0, 0));
  // Copy i turns by i times the angle, in radians: at 30° copy 3 turns 90°, so s = 1, c = 0, and
  // the point (1, 0) goes to (0, 1).
  const float theta = float(index * anglesw->GetValFloat() * 3.141592653589793 / 180);
  const float s = std::sin(theta), c = std::cos(theta);
  auto turned = [s, c](Point p) { return Point(p.x * c - p.y * s, p.x * s + p.y * c); };
  for (PointList& list : copy->points)
    for (Point& p : list) p = turned(p);
  const Point arm = turned(copy->offset - pivot);
  // Re-centred on the turned points: the shift of their centre moves the place.
  copy->CenterPoints(true);
  copy->offset = Point(pivot.x + arm.x + copy->offset.x, pivot.y + arm.y + copy->offset.y);
  copy->CalcTrans(0);
  return copy;
}

void FanPattern::GenerateFanPattern() {
  fanpatterns.clear();
  int n = repeatsw->GetValInt();
  const std::string sweep = sweepsw->GetValString();
  // The open sweeps get one extra copy so that both ends of the arc are covered: a half circle
  // with 6 repeats puts 7 copies at 0°, 30° … 180°. A full circle gets none, since 360° falls on
  // the first copy.
  if (sweep == "Quarter Circle" || sweep == "Half Circle") ++n;
  fanpattern->CommitTrans();
  for (int i = 0; i < n; ++i) {
    PatternManagerPtr copy = TurnedCopy(i);
    // Alternate reverses copies 0, 2, 4 …, so neighbouring copies run in opposite directions.
    if (alternate && i % 2 == 0) copy->ReverseOrder();
    fanpatterns.push_back(copy);
  }
  // When the copies already meet end to end, the transition widget is forced to Continuous.
  if (copychain::GapSum(fanpatterns) < kJoinTolerance) {
    transsw->SetValString("Continuous", false, false);
    win->SetVisible(true, false);
  }
  Glob::ifmgr->PurgeEvents();
}

void FanPattern::Refresh() {
  GenerateFanPattern();
  if (Glob::app->ReadInt("zoomlock") != 1) ZoomFull();
  RedrawView();
}

int FanPattern::SweepChange(std::string, std::string) {
  showauxkeypad = false;
  repeatsw->SetTextAfter(" ");
  const float degrees = SweepDegrees();
  // The repeat widget's range starts at 1, so the division is defined; a quarter circle with 10
  // repeats gives 9° per copy.
  if (degrees > 0) anglesw->SetVal(degrees / repeatsw->GetValInt(), false, false);
  if (degrees > 0 && degrees < 360) repeatsw->SetTextAfter("(+1)");
  Refresh();
  return 0;
}

int FanPattern::RepeatChange(int, int, bool) {
  const float degrees = SweepDegrees();
  if (degrees > 0) anglesw->SetVal(degrees / repeatsw->GetValInt(), false, false);
  Refresh();
  return 0;
}

// A typed angle leaves the circle sweeps: the repeats are plain again.
int FanPattern::AngleChange(float, float, bool) {
  if (sweepsw->GetValString() != "Manual") {
    sweepsw->SetValString("Manual", false, false);
    repeatsw->SetTextAfter(" ");
  }
  Refresh();
  return 0;
}

int FanPattern::TransChange(std::string, std::string) {
  Refresh();
  return 0;
}

int FanPattern::ClosedChange(std::string, std::string) {
  Refresh();
  return 0;
}

int FanPattern::AlternateChange(std::string newval, std::string) {
  alternate = newval == "On";
  Refresh();
  return 0;
}

bool FanPattern::FinishClick(gui::widgets::Button*) {
  if (fanpatterns.empty()) {
    Glob::ifmgr->ShowScreen("QEditMain");
    return true;
  }
  // The base is removed before either outcome, so it is replaced by the joined fan or by the
  // copies apart.
  Glob::qmgr->Remove(Glob::qmgr->curpats.front());
  TransitionType::TransitionType join;
  if (!copychain::ChooseJoin(fanpatterns, kJoinTolerance, transsw->GetValString(), &join)) {
    copychain::AddApart(fanpatterns);
    Glob::ifmgr->ShowScreen("QEditMain");
    return true;
  }
  PatternManagerPtr fan = copychain::Join(fanpatterns, join);
  if (closedsw->GetValString() == "Yes") copychain::CloseBack(*fan, join);
  copychain::Label(*fan, "Fan Pattern");
  fan->CommitTrans();
  copychain::AddAlone(fan);
  Glob::ifmgr->ShowScreen("QEditMain");
  return true;
}

/*
 * Builds the copies. GeneratePathPattern takes the path's single stitch line, offsets it by a
 * share of the motif's height, and smooths it into Along. It then cuts the line's length into
 * equal stretches, one per repeat, and places one motif copy per stretch, either rigid
 * (PlaceRigid) or warped (PlaceWarped), both reading CopySettings. Gaps between neighbouring
 * copies decide whether the transition setting is shown. Every change handler and flip button ends
 * in Refresh, which regenerates the copies and redraws.
 */
#include <cmath>
#include <cstdio>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/SettingsWidget.h"
#include "model/QuiltManager.h"
#include "mrlib/mrlib.h"
#include "screens/generators/CopyChain.h"
#include "screens/generators/PathPattern.h"

using entities::Point;

namespace {

const double kPi = 3.141592653589793;
// A motif narrower than this or a path shorter than that gives no copies:
// they would be scaled by a division by almost nothing.
const float kNarrowestMotif = 0.01f;
const float kShortestPath = 0.05f;
// Copies further apart than this need a transition.
const float kVisibleGap = 0.02f;
// Warped copies are carried along the path point by point this far apart.
const float kWarpStep = 0.01f;

// The working path: the path's stitch line, offset and smoothed.
struct Along {
  // Holds distance data, so At can look up positions along the line.
  PointList line;
  float length;
  // Taken from IsClosed before the distance data is computed; it decides whether warped points
  // past an end wrap around or run straight on.
  bool closed;
  Point At(float d) const { return line.PointAtDistance(d); }
};

// What every copy shares.
struct CopySettings {
  // The Height percentage divided by 100: 150% gives 1.5 on each copy's vertical scale.
  float heightshare;
  bool flipx, flipy;
  float rotation;
  // True when the motif's ends lie more than a quarter of its width apart across.
  bool linear;
  int repeats;
};

// True only for a pattern with exactly one point list, and that list closed.
bool OneClosedList(PointManager& pattern) {
  return pattern.pointstran.size() == 1 && pattern.pointstran[0].IsClosed();
}

void StartAt(PatternManager& copy, Point at) {
  Point first;
  // Shifts the copy so its first point lands on at; a copy with no first point is left where it
  // is.
  if (copychain::FirstPoint(copy, &first)) copy.SetOffset(copy.offset + (at - first), true);
}

PatternManagerPtr NewCopy(PatternManager& motif, const CopySettings& s) {
  PatternManagerPtr copy(new PatternManager(&motif, 0, 0));
  copy->SetFlipX(s.flipx, false);
  copy->SetFlipY(s.flipy);
  return copy;
}

// The motif's width, or for an open motif the distance between its ends,
// becomes the chord of the stretch; a motif whose first list returns to its
// start has no such distance and is fitted by its width.
PatternManagerPtr PlaceRigid(PatternManager& motif, const Along& path, const CopySettings& s, float start,
                             float end) {
  PatternManagerPtr copy = NewCopy(motif, s);
  copy->CommitTrans();
  motif.CalcTrans(0);
  const bool closed = OneClosedList(motif);
  const Point from = path.At(start), to = path.At(end);
  // For example, an open motif with ends at (0,0) and (4,0) and 5 in wide gets across 4. On a
  // chord of 2 in, its scale is multiplied by 0.5.
  float across = motif.width;
  const PointList& first = motif.pointstran[0];
  if (!closed && !(first.front() == first.back())) across = first.front().DistanceTo(first.back());
  copy->scale *= from.DistanceTo(to) / across;
  copy->scaley *= s.heightshare;
  copy->SetTainted();
  copy->CommitTrans();
  // The copy turns to the chord's angle, less the rotation setting converted from degrees to
  // radians.
  copy->rotation = float(mrlib::calcangle(to.x - from.x, to.y - from.y) - s.rotation * kPi / 180);
  copy->SetTainted();
  copy->CalcTrans(0);
  // Placement comes after scaling and turning, so the first point lands exactly on the chord's
  // start.
  StartAt(*copy, from);
  copy->CalcTrans(0);
  if (!OneClosedList(*copy) && s.flipx) {
    // A flipped open copy is reversed and placed again, so it still starts at from.
    copy->ReverseOrder();
    StartAt(*copy, from);
  }
  copy->CommitTrans();
  return copy;
}

// Each point goes as far along the path as it lies right of the copy's left
// edge, and as far off the path, to the left of the way, as it lies above
// the baseline. Beyond the ends of an open path the way runs straight on.
PatternManagerPtr PlaceWarped(PatternManager& motif, const Along& path, const CopySettings& s, int repeat,
                              float start, float end) {
  PatternManagerPtr copy(new PatternManager(&motif, 0, 0));
  // Scales the copy's width to the stretch length end - start; the points are then warped along
  // that stretch.
  copy->scale *= (end - start) / motif.width;
  copy->scaley *= s.heightshare;
  copy->SetTainted();
  copy->SetFlipX(s.flipx, false);
  copy->SetFlipY(s.flipy);
  if (s.flipx) copy->ReverseOrder();
  copy->CalcTrans(0);
  const float left = copy->minx;
  Point firstpoint;
  copychain::FirstPoint(*copy, &firstpoint);
  // A linear motif rests on its first point's y; any other motif rests on its vertical middle.
  const float baseline = s.linear ? firstpoint.y : (copy->miny + copy->maxy) / 2;
  const float length = path.length;
  for (size_t i = 0; i < copy->pointstran.size(); ++i) {
    PointList& list = copy->pointstran[i];
    // Interpolating adds points every kWarpStep, so that long straight spans bend with the path.
    list.Interpolate(kWarpStep);
    for (unsigned j = 0; j < list.size();) {
      Point& p = list[j];
      const float a = p.x - left + start;
      // The direction at a is read between points half a stretch ahead and behind.
      float w = length / s.repeats * 0.5f;
      Point base = path.At(a), ahead, behind;
      if (a < 0) {
        // Before the start, a closed path wraps around to its end, while an open one takes its
        // first half stretch.
        ahead = path.closed ? path.At(length + a + w) : path.At(w);
        behind = path.closed ? path.At(length + a - w) : path.At(0);
      } else if (a > length) {
        ahead = path.closed ? path.At(a - length + w) : path.At(length);
        behind = path.closed ? path.At(a - length - w) : path.At(length - w);
      } else {
        // The window widens by 0.1 until the two points differ, up to about 10 in.
        do {
          ahead = path.At(a + w);
          behind = path.At(a - w);
          w += 0.1f;
        } while (w <= 10 && ahead == behind);
      }
      const Point back = behind - ahead;
      const float backlength = std::sqrt(back.x * back.x + back.y * back.y);
      const Point u(back.x / backlength, back.y / backlength);
      // Past an open end, base moves straight on along the end's direction. For example, a = -0.2
      // moves it 0.2 back along u.
      if (!path.closed && a < 0) base += Point(u.x * std::fabs(a), u.y * std::fabs(a));
      if (!path.closed && a > length) base += Point(u.x * (length - a), u.y * (length - a));
      const float rise = p.y - baseline;
      // u turned a quarter turn, scaled by the point's height above the baseline.
      const Point o(u.y * rise, -u.x * rise);
      // A zero-length direction gives a non-finite offset; that point is erased and j stays put,
      // so the next point takes its place.
      if (std::isfinite(o.x) && std::isfinite(o.y)) {
        p = Point(base.x + o.x, base.y + o.y);
        ++j;
        continue;
      }
      printf("Erasing point, plvec %f %f  i: %d j: %d  poitnstran[i].size() %d\n", o.x, o.y, int(i), int(j),
             int(list.size()));
      printf("currepeat: %d  curx: %f  minx: %f  basepl.Length() %f\n", repeat, p.x, left, length);
      base.Print("curp");
      path.At(a + 0.01f).Print("+0.01");
      path.At(a - 0.01f).Print("-0.01");
      list.erase(list.begin() + j);
    }
  }
  return copy;
}

}  // namespace

PatternManagerPtr PathPattern::Path() {
  // An empty pointer when nothing is current.
  return Glob::qmgr->curpats.empty() ? PatternManagerPtr() : Glob::qmgr->curpats.front();
}

void PathPattern::GeneratePathPattern() {
  printf("PathPattern::GeneratePathPattern()\n");
  // Needs a motif and exactly one current pattern, the path.
  if (!pathpatternbase || Glob::qmgr->curpats.size() != 1) {
    Glob::ifmgr->PurgeEvents();
    return;
  }
  PatternManagerPtr path = Path();
  printf("PathPattern::GeneratePathPattern path name: %s\n", path->GetName().c_str());
  path->CalcTrans(0);
  if (path->pointstran.size() != 1) {
    printf("PathPattern::GeneratePathPattern() something is wrong with path pattern, pointstran.size() != 1\n");
    Glob::ifmgr->PurgeEvents();
    return;
  }
  Glob::ifmgr->ShowProgress("Creating path pattern", 250, -1, "Cancel", true);
  pathpatterns.clear();
  PatternManager& motif = *pathpatternbase;
  motif.CalcTrans(0);
  CopySettings settings;
  settings.repeats = repeatsw->GetValInt();
  settings.heightshare = heightadjustsw->GetValInt() / 100.0f;
  settings.flipx = flipx;
  settings.flipy = flipy;
  settings.rotation = rotationsw->GetValFloat();
  const bool warp = warpsw->GetValString() == "On";

  Along along;
  along.line = path->pointstran[0];
  const float offset = offsetsw->GetValFloat();
  if (std::fabs(offset) > 0 && motif.width >= kNarrowestMotif) {
    // For example, a 10 in path, offset 50, motif 1 in high and 2 in wide, 5 repeats and
    // offsetcorr 2 give 25, which becomes 0.25 in after the division by 100.
    const float d = along.line.Length() * offset * motif.height / motif.width / settings.repeats / offsetcorr;
    along.line.Offset(d / 100, 1.0f, true);
  }
  const std::string smooth = smoothsw->GetValString();
  if (smooth == "Low") along.line.Smooth(0.5f, 0.01f, 0.01f);
  if (smooth == "Med") along.line.Smooth(1.0f, 0.01f, 0.01f);
  if (smooth == "High") along.line.Smooth(2.0f, 0.01f, 0.01f);
  // Closure is read from the smoothed line, and before CalcDistanceData runs.
  along.closed = along.line.IsClosed();
  along.line.CalcDistanceData();
  along.length = along.line.Length();

  Point first, last;
  copychain::FirstPoint(motif, &first);
  copychain::LastPoint(motif, &last);
  // For example, ends at x 0 and x 3 on a motif 4 in wide: 3 × 4 = 12 > 4, so the motif is linear.
  settings.linear = std::fabs(double(first.x) - double(last.x)) * 4 > double(motif.width);
  if (motif.width < kNarrowestMotif || along.length < kShortestPath) {
    printf("PathPattern::GeneratePathPattern() motif %.4f in wide along a path of %.4f in: no copies\n",
           motif.width, along.length);
  } else {
    for (int i = 0; i < settings.repeats; ++i) {
      if (Glob::ifmgr->progactive) Glob::ifmgr->UpdateProgressImpl();
      // For example, a 10 in path with 4 repeats gives the second copy the stretch from 2.5 to 5.
      float start = along.length * i / settings.repeats;
      float end = along.length * (i + 1) / settings.repeats;
      // The stretch then spans the motif's ends, widened by the parts of the motif lying outside
      // them. For example, ends at 1 and 3, bounds 0 to 4, and a 2 in stretch give k 1, widening
      // each side by 1 in; flipx swaps the two sides.
      if (warp && settings.linear) {
        const float k = (end - start) / (last.x - first.x);
        const float before = (first.x - motif.minx) * k, after = (motif.maxx - last.x) * k;
        start -= flipx ? after : before;
        end += flipx ? before : after;
      }
      PatternManagerPtr copy = warp ? PlaceWarped(motif, along, settings, i, start, end)
                                    : PlaceRigid(motif, along, settings, start, end);
      copy->CommitTrans();
      pathpatterns.push_back(copy);
    }
  }
  Glob::ifmgr->HideProgress(false);

  bool gap = false;
  // Stops at the first gap over kVisibleGap; the transition widget is shown only when such a gap
  // exists.
  for (size_t i = 1; i < pathpatterns.size() && !gap; ++i) {
    const float distance = copychain::Gap(*pathpatterns[i - 1], *pathpatterns[i]);
    printf(".......REPEAT  %d GAP: %.4f \n", settings.repeats, distance);
    gap = distance > kVisibleGap;
  }
  transsw->SetVisible(gap, false);
  Glob::ifmgr->PurgeEvents();
  SetTextWidget("PathPattern.Main.instruction.label", "", false);
}

void PathPattern::Refresh() {
  GeneratePathPattern();
  RedrawView();
}

// One repeat along a closed path would meet itself: it takes two.
int PathPattern::RepeatChange(int newval, int, bool) {
  PatternManagerPtr path = Path();
  if (newval == 1 && path) {
    path->CalcTrans(0);
    if (!path->pointstran.empty() && path->pointstran[0].size() > 0 &&
        path->pointstran[0].front().DistanceTo(path->pointstran[0].back()) < 0.01f) {
      // Returns without Refresh here.
      repeatsw->SetVal(2, true, true);
      return 0;
    }
  }
  Refresh();
  return 0;
}

int PathPattern::HeightChange(int, int, bool) {
  Refresh();
  return 0;
}

int PathPattern::WarpChange(std::string newval, std::string) {
  // Rotation applies only to rigid copies, since PlaceWarped never reads it.
  rotationsw->SetVisible(newval != "On", true);
  Refresh();
  return 0;
}

int PathPattern::TransChange(std::string, std::string) {
  Refresh();
  return 0;
}

int PathPattern::SmoothChange(std::string, std::string) {
  Refresh();
  return 0;
}

int PathPattern::OffsetChange(float, float, bool) {
  Refresh();
  return 0;
}

int PathPattern::RotationChange(float newval, float, bool) {
  rotationsw->SetText(newval < 0 ? "Rotation Off         " : "Rotation: ");
  rotationsw->Update();
  Refresh();
  return 0;
}

void PathPattern::OnPlusMinusClick() {
  // Flips the offset to the other side of the path.
  offsetsw->SetVal(-offsetsw->GetValFloat(), false, false);
  Refresh();
}

bool PathPattern::FlipXClick(gui::widgets::Button*) {
  flipx = !flipx;
  Refresh();
  return true;
}

bool PathPattern::FlipYClick(gui::widgets::Button*) {
  flipy = !flipy;
  Refresh();
  return true;
}

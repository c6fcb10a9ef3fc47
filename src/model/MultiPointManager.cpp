/*
 * Keeps a quilt's placed patterns and blocks in two owning vectors, with the selection held in two
 * more vectors of the same pointers. The join views pms and curpms let every measuring and
 * transforming method walk patterns and then blocks as one sequence. Each add or remove calls
 * ResetStitchingOrder, and adding makes the new object the only selected pattern or block.
 * Selection edits change an object's offset, scale or rotation and recompute its transformed lists
 * with CalcTrans only when asked. Grouping copies the selected objects' transformed lists into a
 * new pattern and records the members by internal name, and UnGroupCurPMs later reads the group
 * from the first selected object.
 */
#include "model/MultiPointManager.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "mrlib/mrlib.h"

using entities::Point;

namespace {

// Starting bounds for CalcDimensions: the minimums start at +FarAway and the maximums at -FarAway,
// so the first object's bounds replace both.
const float FarAway = 100000;

// Compares addresses, so one function serves both owning vectors and a bare PointManager*. Only
// the first match is erased, and with no match the vector is left unchanged.
template <class Ptr>
void EraseFirst(std::vector<Ptr>& objects, const PointManager* pm) {
  for (auto it = objects.begin(); it != objects.end(); ++it) {
    if (it->get() == pm) {
      objects.erase(it);
      return;
    }
  }
}

// The first object of `from` whose internal name is `iname`, appended to
// `to` unless that very object is there already. False when none matches.
template <class Ptr>
bool AppendByIName(const std::vector<Ptr>& from, const std::string& iname, std::vector<Ptr>& to,
                   bool once) {
  // With once false, a name listed twice appends the object twice. AddToCur passes true, so the
  // selection holds each object at most once.
  for (const Ptr& object : from) {
    if (object->GetIName() != iname) continue;
    if (!once || std::find(to.begin(), to.end(), object) == to.end()) to.push_back(object);
    return true;
  }
  return false;
}

// Replaces `to` with the matches, in the order of `inames`. A name with no match is skipped, so
// {"a","x","b"} with no "x" gives two objects.
template <class Ptr>
void SelectByINames(const std::vector<Ptr>& from, const std::vector<std::string>& inames,
                    std::vector<Ptr>& to) {
  to.clear();
  for (const std::string& iname : inames) AppendByIName(from, iname, to, false);
}

// Gives the names in selection order, which is the form SetCurrentPatterns and SetCurrentBlocks
// take back.
template <class Ptr>
std::vector<std::string> INamesOf(const std::vector<Ptr>& objects) {
  std::vector<std::string> inames;
  for (const Ptr& object : objects) inames.push_back(object->GetIName());
  return inames;
}

}  // namespace

// pms views all objects and curpms views the selection. Both read the vectors live, so later
// pushes and erases show through without rebuilding the views.
MultiPointManager::MultiPointManager()
    : pms(&patterns, &blocks), curpms(&curpats, &curblocks) {
  Init();
}

MultiPointManager::~MultiPointManager() {
  curblocks.clear();
  blocks.clear();
  curpats.clear();
  patterns.clear();
}

// Resets the collection to an empty quilt, including the undo stack position, the snapshots and
// any pending group. The objects themselves are not reset, only dropped from the vectors.
void MultiPointManager::Init() {
  patterns.clear();
  curpats.clear();
  blocks.clear();
  curblocks.clear();
  groupinames.clear();
  mpmstackpos = 0;
  width = height = minx = miny = maxx = maxy = 0;
  center = Point(0, 0);
  mpmstack.clear();
}

// The stitching order is emptied first. The pattern selection becomes just the new object, and the
// block selection is left as it was. Always returns 0.
int MultiPointManager::Add(PatternManagerPtr pmp) {
  ResetStitchingOrder();
  patterns.push_back(pmp);
  curpats.assign(1, pmp);
  return 0;
}

int MultiPointManager::Add(BlockManagerPtr bmp) {
  ResetStitchingOrder();
  blocks.push_back(bmp);
  curblocks.assign(1, bmp);
  return 0;
}

// Erases the object by address from both the owning vector and the selection. An object that is
// not present changes nothing, but the stitching order is still reset.
int MultiPointManager::Remove(PatternManagerPtr pmp) {
  EraseFirst(patterns, pmp.get());
  EraseFirst(curpats, pmp.get());
  ResetStitchingOrder();
  return 0;
}

int MultiPointManager::Remove(BlockManagerPtr bmp) {
  EraseFirst(blocks, bmp.get());
  EraseFirst(curblocks, bmp.get());
  ResetStitchingOrder();
  return 0;
}

// A raw pointer may be either kind, so all four vectors are searched. Null gives -1.
int MultiPointManager::Remove(PointManager* pm) {
  if (!pm) return -1;
  EraseFirst(patterns, pm);
  EraseFirst(curpats, pm);
  EraseFirst(blocks, pm);
  EraseFirst(curblocks, pm);
  ResetStitchingOrder();
  return 0;
}

// Clipping can leave patterns with nothing inside; those go.
void MultiPointManager::RemoveEmptyCalcedPatterns() {
  // i advances only when the pattern stays, because a removal shifts the next pattern into slot i.
  // Tainting forces CalcTrans to recompute, and a pattern whose first transformed list has fewer
  // than two points is dropped.
  for (unsigned i = 0; i < patterns.size();) {
    PatternManagerPtr pattern = patterns[i];
    pattern->SetTainted();
    pattern->CalcTrans(0);
    if (pattern->pointstran.empty() || pattern->pointstran[0].size() < 2) {
      RemoveFromCur(pattern.get());
      Remove(pattern);
    } else {
      i++;
    }
  }
}

// Names not found among the patterns are dropped silently. The printed counts show how many names
// matched.
void MultiPointManager::SetCurrentPatterns(const std::vector<std::string>& inames) {
  SelectByINames(patterns, inames, curpats);
  std::cout << "SetCurrentPatterns() inames.size() " << inames.size() << "  curpats.size() "
            << curpats.size() << "\n";
}

void MultiPointManager::SetCurrentBlocks(const std::vector<std::string>& inames) {
  SelectByINames(blocks, inames, curblocks);
  std::cout << "SetCurrentBlocks() inames.size() " << inames.size() << "  curblocks.size() "
            << curblocks.size() << "\n";
}

std::vector<std::string> MultiPointManager::GetCurrentPatternINames() { return INamesOf(curpats); }

std::vector<std::string> MultiPointManager::GetCurrentBlockINames() { return INamesOf(curblocks); }

// Looks the object up by internal name, patterns first. A block that shares a pattern's name is
// therefore never added here. Returns 0 even when nothing matches.
int MultiPointManager::AddToCur(PointManager* pm) {
  if (!pm) return -1;
  const std::string iname = pm->GetIName();
  if (!AppendByIName(patterns, iname, curpats, true)) AppendByIName(blocks, iname, curblocks, true);
  return 0;
}

// The pattern selection is searched first and the search stops at the first match. The block
// selection is searched only when no pattern matches.
int MultiPointManager::RemoveFromCur(PointManager* pm) {
  if (!pm) return -1;
  for (auto it = curpats.begin(); it != curpats.end(); ++it) {
    if (it->get() == pm) {
      curpats.erase(it);
      return 0;
    }
  }
  EraseFirst(curblocks, pm);
  return 0;
}

void MultiPointManager::SetAllFaded(bool faded) {
  for (unsigned i = 0; i < pms.size(); i++) pms[i]->SetFaded(faded);
}

// Recomputes every object's transform and takes the union of their bounds. With no objects the
// bounds and center are zero rather than the FarAway values. Example: objects spanning x -2..1 and
// 0..3 give minx -2, maxx 3, width 5 and center x 0.5.
int MultiPointManager::CalcDimensions() {
  width = height = 0;
  minx = miny = FarAway;
  maxx = maxy = -FarAway;
  for (unsigned i = 0; i < pms.size(); i++) {
    PointManager* object = pms[i];
    object->CalcTrans(0);
    minx = std::min(minx, object->minx);
    miny = std::min(miny, object->miny);
    maxx = std::max(maxx, object->maxx);
    maxy = std::max(maxy, object->maxy);
  }
  if (pms.size() == 0) {
    minx = miny = maxx = maxy = 0;
    center = Point(0, 0);
    return 0;
  }
  width = maxx - minx;
  height = maxy - miny;
  center = Point(minx + width * 0.5f, miny + height * 0.5f);
  return 0;
}

// Reads the chosen bound of each selected object through a member pointer without recomputing
// transforms, so it reflects the last CalcTrans. An empty selection gives 0.
float MultiPointManager::CurBound(float PointManager::*bound, bool lowest) {
  if (curpms.size() == 0) return 0;
  float result = curpms[0]->*bound;
  for (unsigned i = 1; i < curpms.size(); i++)
    result = lowest ? std::min(result, curpms[i]->*bound) : std::max(result, curpms[i]->*bound);
  return result;
}

float MultiPointManager::GetMinXCur() { return CurBound(&PointManager::minx, true); }
float MultiPointManager::GetMinYCur() { return CurBound(&PointManager::miny, true); }
float MultiPointManager::GetMaxXCur() { return CurBound(&PointManager::maxx, false); }
float MultiPointManager::GetMaxYCur() { return CurBound(&PointManager::maxy, false); }

// Gives one value per selected object, patterns first and then blocks, in selection order.
template <class Value>
std::vector<Value> MultiPointManager::CurValues(Value PointManager::*member) {
  std::vector<Value> values;
  for (unsigned i = 0; i < curpms.size(); i++) values.push_back(curpms[i]->*member);
  return values;
}

std::vector<float> MultiPointManager::GetCurScales() { return CurValues(&PointManager::scale); }
std::vector<float> MultiPointManager::GetCurScaleXs() { return CurValues(&PointManager::scalex); }
std::vector<float> MultiPointManager::GetCurScaleYs() { return CurValues(&PointManager::scaley); }
std::vector<float> MultiPointManager::GetCurRotations() {
  return CurValues(&PointManager::rotation);
}
std::vector<Point> MultiPointManager::GetCurOffsets() { return CurValues(&PointManager::offset); }

PointList MultiPointManager::GetCurSnapPoints() {
  PointList snaps;
  for (unsigned i = 0; i < curpms.size(); i++)
    for (const Point& p : curpms[i]->GetSnapPoints()) snaps.push_back(p);
  return snaps;
}

// True when any transformed point of another object lies inside pm's closed outline; the other
// object must be of `type`, or of any type with All. Objects sharing pm's internal name, pm itself
// included, are skipped. An open pm contains nothing.
bool MultiPointManager::IsPMInside(PointManager* pm, PointManagerType::PointManagerType type) {
  pm->CalcTrans(0);
  if (!pm->IsClosed()) return false;
  const std::string iname = pm->GetIName();
  for (unsigned i = 0; i < pms.size(); i++) {
    PointManager* other = pms[i];
    if (other->GetIName() == iname) continue;
    if (type != PointManagerType::All && other->GetType() != type) continue;
    other->CalcTrans(0);
    for (const PointList& list : other->pointstran)
      for (const Point& p : list)
        if (pm->IsPointInside(p)) return true;
  }
  return false;
}

void MultiPointManager::CalcCurTrans() {
  for (unsigned i = 0; i < curpms.size(); i++) curpms[i]->CalcTrans(0);
}

// Moves each selected object by (x, y). With calctrans false the objects are only tainted, so
// their transformed lists stay stale until something recomputes them.
int MultiPointManager::ModCurOffset(float x, float y, bool calctrans) {
  for (unsigned i = 0; i < curpms.size(); i++) {
    PointManager* object = curpms[i];
    object->offset = object->offset + Point(x, y);
    object->SetTainted();
    if (calctrans) object->CalcTrans(0);
  }
  return 0;
}

// Each object stretches about its own origin; offsets stay.
int MultiPointManager::ModCurScale(int (PointManager::*set)(float), float PointManager::*axis,
                                   float change, bool calctrans) {
  // The new factor is the current one times change, so 2 followed by 0.5 returns to the start. No
  // SetTainted call is made here, unlike in ModCurOffset.
  for (unsigned i = 0; i < curpms.size(); i++) {
    PointManager* object = curpms[i];
    (object->*set)(object->*axis * change);
    if (calctrans) object->CalcTrans(0);
  }
  return 0;
}

int MultiPointManager::ModCurScaleX(float change, bool calctrans) {
  return ModCurScale(&PointManager::SetScaleX, &PointManager::scalex, change, calctrans);
}

int MultiPointManager::ModCurScaleY(float change, bool calctrans) {
  return ModCurScale(&PointManager::SetScaleY, &PointManager::scaley, change, calctrans);
}

// A mirrored object turns its own geometry the other way, so that once
// mirrored it turns with the rest; its position always turns by the full angle.
void MultiPointManager::RotateObjects(const DynamicJoinVector& objects, float radians,
                                      Point rotatepoint) {
  const float degrees = float(radians * 180 / M_PI);
  const float positionangle = float(degrees * M_PI / 180);
  for (unsigned i = 0; i < objects.size(); i++) {
    PointManager* object = objects[i];
    // When exactly one axis is flipped, the object's own rotation goes the other way; with both or
    // neither flipped it follows the angle. Example: with flipx only and radians 0.1, rotation
    // drops by 0.1 while the offset still turns by 0.1.
    const float sense = object->flipx != object->flipy ? -1.0f : 1.0f;
    object->SetRotation(object->rotation + sense * radians, false);
    // Only the offset turns about the point; the shape turns through the rotation set above.
    mrlib::rotatearoundpointr(object->offset.x, object->offset.y, positionangle, rotatepoint.x,
                              rotatepoint.y);
    object->SetTainted();
  }
}

void MultiPointManager::CalcAllTrans() {
  for (const BlockManagerPtr& block : blocks) block->CalcTrans(0);
  for (const PatternManagerPtr& pattern : patterns) pattern->CalcTrans(0);
}

// CalcDimensions refreshes every object's transform before the turn. Afterwards all objects are
// recomputed, not just the selection.
int MultiPointManager::ModCurRotationRadians(float radians, Point rotatepoint, bool calctrans) {
  CalcDimensions();
  RotateObjects(curpms, radians, rotatepoint);
  if (calctrans) CalcAllTrans();
  return 0;
}

int MultiPointManager::ModCurRotationDegrees(float degrees, Point rotatepoint, bool calctrans) {
  return ModCurRotationRadians(float(degrees / 180 * M_PI), rotatepoint, calctrans);
}

// Turns every object about the center of the whole quilt's bounds, which CalcDimensions computes
// just before.
void MultiPointManager::RotateRadians(float radians) {
  CalcDimensions();
  RotateObjects(pms, radians, center);
  CalcAllTrans();
}

void MultiPointManager::RotateDegrees(float degrees) {
  RotateRadians(float(degrees * M_PI / 180));
}

// Needs at least two selected objects and no pending group, and returns -1 otherwise. Members are
// hidden rather than removed, and their names are kept in selection order for UnGroupCurPMs to
// hand the lists back.
int MultiPointManager::GroupCurPMs() {
  if (curpms.size() < 2) return -1;
  if (!groupinames.empty()) {
    std::cout << "MPM::GroupCurPMs() There is already a group current\n";
    return -1;
  }
  PatternManagerPtr group(new PatternManager);
  for (unsigned i = 0; i < curpms.size(); i++) {
    PointManager* member = curpms[i];
    groupinames.push_back(member->GetIName());
    member->CalcTrans(0);
    for (const PointList& list : member->pointstran) group->AddPointList(list);
    member->SetIsVisible(false);
    // Each member's share of the group ends with a hidden transition.
    if (!group->points.empty()) group->points.back().SetTransType(TransitionType::Hidden);
  }
  group->CommitTrans();
  // Add makes the group the only selected pattern, which is where UnGroupCurPMs looks for it.
  Add(group);
  return 0;
}

// Searches patterns only, and returns an empty pointer when no name matches.
PatternManagerPtr MultiPointManager::FindPattern(const std::string& iname) {
  for (const PatternManagerPtr& pattern : patterns)
    if (pattern->GetIName() == iname) return pattern;
  return PatternManagerPtr();
}

// The members are looked up in this collection, where GroupCurPMs left them.
int MultiPointManager::UnGroupCurPMs() {
  // Having no pending group is not an error and returns 0. A pending group with nothing selected
  // returns -1, and the group stays.
  if (groupinames.empty()) {
    std::cout << "MPM::UnGrounCurPMs() No PMs to ungroup.\n";
    return 0;
  }
  if (curpms.size() == 0) {
    std::cout << "MPM::UnGroupCurPMs() The group is not selected\n";
    return -1;
  }
  PointManager* group = curpms[0];
  group->CalcTrans(0);
  // j runs once across the group's lists for all members. Each member takes lists up to and
  // including the next one marked Hidden. Example: members with 2 and 1 lists give group lists 0,
  // 1 (hidden) and 2 (hidden); the first member takes 0 and 1, the second takes 2.
  unsigned j = 0;
  for (unsigned i = 0; i < groupinames.size(); i++) {
    // A member deleted while grouped gives up its share of the lists.
    PatternManagerPtr member = FindPattern(groupinames[i]);
    if (member) {
      // Init empties the member before it takes its lists back. Its internal name is then set
      // again so that later lookups by name still find it.
      member->Init();
      member->SetIName(groupinames[i]);
      member->SetIsVisible(true);
    }
    std::cout << "i: " << i << "  j: " << j << "  iname: " << groupinames[i] << "\n"
              << "points.size() " << group->points.size() << "\n"
              << "pointstran.size() " << group->pointstran.size() << "\n";
    while (j < group->pointstran.size()) {
      const PointList& list = group->pointstran[j++];
      std::cout << "Adding pointslist for j: " << j - 1 << "\n";
      if (member) member->AddPointList(list);
      if (list.TransType() == TransitionType::Hidden) {
        std::cout << "Detected hidden ttype\n";
        if (member) {
          // Hidden served only as the separator inside the group, so the member's last list is set
          // to Continuous.
          member->points.back().SetTransType(TransitionType::Continuous);
          member->CommitTrans();
        }
        break;
      }
    }
  }
  // The group goes before the members are selected by name, so they become the selection in their
  // grouped order.
  Remove(group);
  SetCurrentPatterns(groupinames);
  groupinames.clear();
  return 0;
}

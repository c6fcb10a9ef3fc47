/*
 * Holds a pattern's source point lists and their transformed copies, together with the transform
 * settings (scale, per-axis scale, rotation, offset and flips) and its identity (name, description
 * and a random internal name). Most setters just record the value and set tainted, leaving
 * pointstran for CalcTrans to rebuild. The quick forms of rotation, scale, offset and x-flip also
 * apply the change to pointstran at once and clear the inside cache. Internal names come from
 * std::rand, which SeedINames seeds.
 */
#include "model/PointManager.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

#include "mrlib/mrlib.h"

using entities::Point;

namespace {

std::string Trimmed(const std::string& text) {
  size_t first = 0;
  while (first < text.size() && std::isspace((unsigned char)text[first])) first++;
  size_t last = text.size();
  while (last > first && std::isspace((unsigned char)text[last - 1])) last--;
  return text.substr(first, last - first);
}

}  // namespace

PointManager::PointManager(PointManagerType::PointManagerType type)
    : type(type), density(0), version(2) {
  Init();
}

PointManager::~PointManager() {}

void PointManager::SeedINames() {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  // Mixes seconds, nanoseconds and the process id, so runs started in the same second still get
  // different names.
  unsigned seed = unsigned(now.tv_sec) ^ unsigned(now.tv_nsec) ^ (unsigned(getpid()) << 16);
  std::srand(seed);
}

void PointManager::Init() {
  scale = scalex = scaley = 1;
  rotation = 0;
  width = height = minx = miny = maxx = maxy = -1;
  offset = Point(0, 0);
  opaqueword = 0;
  flipx = flipy = false;
  center = Point(0, 0);
  // Tainted, so the first use rebuilds the transformed lists.
  tainted = true;
  isvisible = true;
  faded = false;
  points.clear();
  epoints.clear();
  pointstran.clear();
  epointstran.clear();
  distancedata.clear();
  snappoints.clear();
  clipToBlock.clear();
  effecttype.clear();
  comment.clear();
  effectparams.clear();
  GenerateIName();
}

void PointManager::GenerateIName() {
  char text[16];
  // Sixteen bytes hold any int in decimal.
  std::snprintf(text, sizeof text, "%d", std::rand());
  iname = text;
}

std::string PointManager::GetIName() {
  if (iname.empty()) GenerateIName();
  return iname;
}

int PointManager::SetName(const std::string& newname) {
  name = Trimmed(newname);
  // Every rename draws a new internal name.
  GenerateIName();
  return 0;
}

int PointManager::SetDesc(const std::string& newdesc) {
  desc = Trimmed(newdesc);
  return 0;
}

int PointManager::SetRotation(float newrotation, bool quick) {
  if (quick) {
    float change = newrotation - rotation;
    // Rotates each transformed point about the offset by the change in radians. A point exactly at
    // the offset has r = 0, gives non-finite values and stays where it is.
    if (change != 0 || std::isnan(change)) {
      for (PointList& list : pointstran) {
        for (Point& p : list) {
          Point v = p - offset;
          float r = std::sqrt(v.x * v.x + v.y * v.y);
          float a = mrlib::calcangle(v.x / r, v.y / r) + change;
          float x = offset.x + r * std::cos(a);
          float y = offset.y + r * std::sin(a);
          if (std::isfinite(x)) p.x = x;
          if (std::isfinite(y)) p.y = y;
        }
      }
    }
    ClearInsideCache();
  }
  tainted = true;
  rotation = newrotation;
  return 0;
}

int PointManager::SetScale(float newscale, bool quick) {
  if (quick) {
    // For example, going from scale 2 to 3 gives k = 1.5, so a point 4 units from the offset moves
    // to 6.
    float k = newscale / scale;
    for (PointList& list : pointstran)
      for (Point& p : list) p = offset + (p - offset) * k;
    ClearInsideCache();
  }
  tainted = true;
  scale = newscale;
  return 0;
}

int PointManager::SetOffset(float x, float y, bool quick) {
  if (quick) {
    Point move(x - offset.x, y - offset.y);
    for (PointList& list : pointstran)
      for (Point& p : list) p += move;
    ClearInsideCache();
  }
  tainted = true;
  offset = Point(x, y);
  return 0;
}

int PointManager::SetFlipX(bool newflipx, bool quick) {
  // An unchanged flag returns without tainting; the quick path mirrors the points about the
  // vertical line through the offset.
  if (newflipx == flipx) return 0;
  tainted = true;
  flipx = newflipx;
  if (quick) {
    for (PointList& list : pointstran)
      for (Point& p : list) p.x = offset.x - (p.x - offset.x);
    ClearInsideCache();
  }
  return 0;
}

int PointManager::SetFlipY(bool newflipy) {
  if (newflipy == flipy) return 0;
  tainted = true;
  flipy = newflipy;
  return 0;
}

int PointManager::FlipX() {
  flipx = !flipx;
  tainted = true;
  return 0;
}

int PointManager::FlipY() {
  flipy = !flipy;
  tainted = true;
  return 0;
}

int PointManager::SetScaleX(float newscalex) {
  scalex = newscalex;
  tainted = true;
  return 0;
}

int PointManager::SetScaleY(float newscaley) {
  scaley = newscaley;
  tainted = true;
  return 0;
}

int PointManager::SetOffsetX(float x) {
  offset.x = x;
  tainted = true;
  return 0;
}

int PointManager::SetOffsetY(float y) {
  offset.y = y;
  tainted = true;
  return 0;
}

int PointManager::ModScaleY(float factor) {
  scaley *= factor;
  tainted = true;
  return 0;
}

int PointManager::SetClipToBlock(const std::string& blockiname) {
  clipToBlock = blockiname;
  tainted = true;
  return 0;
}

int PointManager::SetEffectType(const std::string& newtype) {
  effecttype = newtype;
  tainted = true;
  return 0;
}

int PointManager::AddPoint(Point p) {
  tainted = true;
  // The first point creates a source list and a matching transformed list.
  if (points.empty()) {
    points.emplace_back();
    pointstran.emplace_back();
  }
  PointList& last = points.back();
  // A point equal to the one just added is dropped.
  if (last.size() && last.back() == p) return 0;
  last.push_back(p);
  return 0;
}

void PointManager::AddNewPointList() {
  points.emplace_back();
  pointstran.emplace_back();
}

void PointManager::AddNewPointList(TransitionType::TransitionType t) {
  // The transition belongs to the list being closed: it is the way from that list to the next one.
  if (!points.empty()) points.back().SetTransType(t);
  AddNewPointList();
}

void PointManager::AddPointList(const PointList& list) {
  tainted = true;
  points.push_back(list);
}

void PointManager::RemoveLastPoint() {
  tainted = true;
  points.back().pop_back();
}

unsigned PointManager::NumOfPoints() const {
  unsigned total = 0;
  for (const PointList& list : points) total += list.size();
  return total;
}

void PointManager::OptimizePoints(float degree) {
  tainted = true;
  for (PointList& list : points) list.Optimize(degree, 1.0);
}

void PointManager::DuplicateFrom(const PointManager& source, float dx, float dy) {
  for (unsigned i = 0; i < source.points.size(); i++) {
    // Appends copies of the source's lists to any lists already held; each list's transition is
    // set when the next copy is opened.
    if (i > 0)
      AddNewPointList(source.points[i - 1].TransType());
    else
      AddNewPointList();
    for (const Point& p : source.points[i]) AddPoint(p);
  }
  opaqueword = source.opaqueword;
  // SetName also gives the copy its own internal name.
  SetName(source.name);
  // The description is cut at its first NUL character.
  SetDesc(source.desc.substr(0, source.desc.find('\0')));
  version = source.version;
  comment = source.comment;
  SetScale(source.scale, false);
  scalex = source.scalex;
  scaley = source.scaley;
  flipx = source.flipx;
  flipy = source.flipy;
  tainted = true;
  offset = Point(source.offset.x + dx, source.offset.y + dy);
  SetRotation(source.rotation, false);
  // The settings were only recorded above, so the transformed lists are rebuilt here, with the
  // offset moved by dx and dy.
  CalcTrans(0);
}

/*
 * Builds, queries and stores block outlines. The copy constructor duplicates a closed parent,
 * GetSnapPoints and PercentInside work on the transformed points, and the quilt record is written
 * and read in one fixed order: point count, x/y float pairs of the first transformed list, then
 * name and iname as sized text capped at MaxRecordText. ReadStreamForQuilt must follow exactly the
 * order WriteStreamForQuilt uses, and it checks every count against the remaining bytes.
 */
#include "model/BlockManager.h"

#include <cmath>
#include <iostream>

#include "model/BinaryStream.h"

using entities::Point;

BlockManager::BlockManager() : PointManager(PointManagerType::BlockManager), nosewzone(false) {}

BlockManager::BlockManager(BlockManager* parent, float moveoffsetx, float moveoffsety)
    : BlockManager() {
  if (!parent) return;
  // The parent's transform is brought up to date before its closedness is checked; a missing or
  // open parent leaves this an empty default block.
  parent->CalcTrans(0);
  if (!parent->IsClosed()) return;
  points.clear();
  pointstran.clear();
  Init();
  DuplicateFrom(*parent, moveoffsetx, moveoffsety);
}

BlockManager::~BlockManager() {}

int BlockManager::Init() {
  nosewzone = false;
  return 0;
}

PointList BlockManager::GetSnapPoints() {
  const unsigned maxoutlinepoints = 50;
  const unsigned maxmidpointlist = 19;
  CalcTrans(0);
  snappoints.clear();
  for (const PointList& list : pointstran)
    for (const Point& p : list) snappoints.push_back(p);
  // Thin by keeping every other point (and the last) until few enough remain.
  while (snappoints.size() > maxoutlinepoints) {
    std::vector<Point> kept;
    for (unsigned i = 0; i < snappoints.size(); i++)
      if (i % 2 == 0 || i + 1 == snappoints.size()) kept.push_back(snappoints[i]);
    // Each pass roughly halves the list while keeping the last point: 120 points become 61, then
    // 31.
    snappoints.ps = kept;
  }
  // The centre is added after thinning, so it is never dropped.
  snappoints.push_back(center);
  // Midpoints of the first list's segments are added only for outlines of at most 19 points.
  if (!pointstran.empty() && pointstran[0].size() <= maxmidpointlist) {
    const PointList& first = pointstran[0];
    for (unsigned j = 1; j < first.size(); j++) snappoints.push_back((first[j] + first[j - 1]) * 0.5);
  }
  // The index advances only when a point is kept, so an erase does not skip the next point.
  for (unsigned i = 0; i < snappoints.size();) {
    if (std::isnan(snappoints[i].x) || std::isnan(snappoints[i].y)) {
      std::cout << "BlockMGR::GetSnapPoints() block snappoints[" << i
                << "].x is NAN  snappoints.size() " << snappoints.size() << "\n";
      snappoints.erase(snappoints.begin() + i);
    } else {
      i++;
    }
  }
  return snappoints;
}

int BlockManager::PercentInside(PatternManager* pmgr) {
  CalcTrans(0);
  // An open block reports 0, so no fit is ever accepted inside it.
  if (!IsClosed()) {
    std::cout << "\n***BMGR::PercentInside() The pointlist is not closed\n";
    return 0;
  }
  int total = 0, inside = 0;
  for (const PointList& list : pmgr->pointstran) {
    for (const Point& p : list) {
      total++;
      if (IsPointInsideQuadTree(p, true)) inside++;
    }
  }
  // Integer division truncates: 199 of 200 points inside gives 99, so only all points give 100; a
  // pattern without points gives 0.
  return total ? inside * 100 / total : 0;
}

int BlockManager::WriteStreamForQuilt(std::ostream& out) {
  CalcTrans(0);
  if (pointstran.empty()) {
    std::cout << "BlockManager::WriteStreamForQuilt() pointstran.size()==0, Quilt Save is now "
                 "corrupt\n";
    return -1;
  }
  // Only the first transformed list is written; any further lists are not stored.
  const PointList& outline = pointstran[0];
  binarywrite::U32(out, outline.size());
  for (const Point& p : outline) {
    binarywrite::F32(out, p.x);
    binarywrite::F32(out, p.y);
  }
  // Longer names would make a record that cannot be read back.
  binarywrite::Text(out, name.substr(0, MaxRecordText));
  binarywrite::Text(out, GetIName().substr(0, MaxRecordText));
  return 0;
}

namespace {

// Turns each failure of a sized text into its log line; false on any failure.
bool ReadRecordText(StreamReader& in, const char* lengthname, const char* textname,
                    std::string& text) {
  uint32_t length = 0;
  switch (in.ReadSizedText(BlockManager::MaxRecordText, text, length)) {
    case StreamReader::TextRead:
      return true;
    case StreamReader::NoLength:
      std::cout << "\n***BMGR::ReadStream() Error processing length of " << lengthname << "\n";
      break;
    case StreamReader::TooLong:
      std::cout << "\n***BMGR::ReadStream() " << textname << " is to long, size: " << length << "\n";
      break;
    case StreamReader::TextMissing:
      std::cout << "\n***BMGR::ReadStream() Unable to read " << textname << "\n";
  }
  return false;
}

}  // namespace

int BlockManager::ReadStreamForQuilt(std::istream& instream) {
  StreamReader in(instream);
  uint32_t n;
  // Eight bytes per point are checked before the points are cleared, so a bad count leaves the
  // current outline untouched.
  if (!in.ReadU32(n) || !in.Fits(uint64_t(n) * 8)) {
    std::cout << "\n***BMGR::ReadStream() Error processing number of points\n";
    return -1;
  }
  points.clear();
  pointstran.clear();
  // A failure part way through leaves the points already added in place.
  if (!in.ReadPointRecords(n, "\n***BMGR::ReadStream() ", [this](uint32_t, float x, float y) { AddPoint(x, y); }))
    return -1;
  CenterPoints(true);
  std::string text;
  if (!ReadRecordText(in, "name", "name", text)) return -1;
  SetName(text);
  if (!ReadRecordText(in, "iname", "blockIName", text)) return -1;
  // The iname is stored directly, while the name goes through SetName.
  iname = text;
  return 0;
}

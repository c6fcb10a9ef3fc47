#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "entities/PointList.h"
#include "model/BlockManager.h"
#include "model/PatternManager.h"
#include "model/ViewTouch.h"
#include "mrlib/Timer.h"

// One point of the generated stitch path.
struct SequencePoint : public entities::Point {
  TransitionType::TransitionType trans;
  bool dwell;
  float distance;  // path length from the first point, inches

  SequencePoint() : trans(TransitionType::Continuous), dwell(false), distance(0) {}
  SequencePoint(entities::Point p, TransitionType::TransitionType trans, bool dwell,
                float distance)
      : entities::Point(p), trans(trans), dwell(dwell), distance(distance) {}
};

// Where a path point came from; `valid` is false for points the generation added.
struct SequenceBackTrace {
  PatternManagerPtr pat;
  unsigned i;
  unsigned j;
  bool valid;
};

// The order in which a quilt's patterns are sewn (by internal name), how the
// machine travels to each, the stack of clip rectangles of a sewing run, and
// the stitch path generated from them.
//
// The order always ends with an open slot: an entry with an empty name that
// waits for the next pattern. `current` is normally its index.
class SequenceManager {
 public:
  // Names are the decimal text of a random number; longer ones are damage.
  static const unsigned MaxNameLength = 1023;

  bool tainted;
  std::vector<BlockManagerPtr> clipblocks;  // the last one is in force
  bool tweak;
  bool clip;
  entities::Point tweakref;
  std::vector<SequencePoint> sequence;
  std::vector<SequencePoint> dwellpoints;
  std::vector<unsigned> startpoints;
  std::vector<unsigned> endpoints;
  std::vector<SequenceBackTrace> sequencebacktrace;
  mrlib::Timer updatetimer;
  float minx, miny, maxx, maxy;
  float curdistance;  // how far the sewing run has got, inches
  unsigned current;
  std::vector<std::string> patinames;
  std::vector<TransitionType::TransitionType> pattranstype;

  SequenceManager();
  ~SequenceManager();

  int Init();
  void SetTainted() { tainted = true; }

  // The order
  int SetCurIName(const std::string& iname);
  int SetCurTrans(TransitionType::TransitionType trans);
  int CommitCur();
  int EraseLast();
  bool Contains(const std::string& iname) const;
  bool Contains(const PatternManagerPtr& patmgr) const { return Contains(patmgr.get()); }
  bool Contains(PatternManager* patmgr) const;
  std::string GetIName(unsigned index) const;
  std::string GetCurIName() const { return GetIName(current); }
  TransitionType::TransitionType GetTrans(unsigned index) const;
  TransitionType::TransitionType GetCurTrans() const { return GetTrans(current); }

  // The clip rectangle of the sewing run, edges in inches.
  void CheckClipBlocks();
  void PushClipBlock();
  void PopClipBlock();
  void ResetClipBlocks();
  double GetTopClip();
  double GetBottomClip();
  double GetLeftClip();
  double GetRightClip();
  void SetTopClip(double newtopclip, bool check);
  void SetBottomClip(double newbottomclip, bool check);
  void SetLeftClip(double newleftclip, bool check);
  void SetRightClip(double newrightclip, bool check);
  void ModTopClip(double mod) { SetTopClip(GetTopClip() + mod, true); }
  void ModBottomClip(double mod) { SetBottomClip(GetBottomClip() + mod, true); }
  void ModLeftClip(double mod) { SetLeftClip(GetLeftClip() + mod, true); }
  void ModRightClip(double mod) { SetRightClip(GetRightClip() + mod, true); }
  void SetAllClips(double top, double right, double bottom, double left);
  void GetAllClips(double& top, double& right, double& bottom, double& left);

  // The sequence stream at the end of a quilt file: 0, or -1 when the
  // stream failed (writing) or the data do not fit (reading).
  int WriteStream(std::ostream& outstream);
  int ReadStream(std::istream& instream);

  // The stitch path of the open quilt's patterns in this order: 0, or -1
  // without an open quilt.
  int GenerateSequence();
  void CalcDistanceData();
  // Marks the turns sharper than 30 degrees, and the last point, as dwell points.
  void CalcDwellPoints();
  // Bounding box of the path not yet sewn.
  void GetCurLimits();
  float SequenceLengthEstimate();
  int SequenceSizeEstimate();

  // Walking the path by distance in inches. Paths of no or one point give
  // neutral answers.
  SequencePoint PointAtDistance(float distance) const;
  int SequencePointAt(float distance) const;
  std::pair<SequencePoint, bool> NextDwellPoint(float distance) const;
  float NextDwellPointIn(float distance) const;
  std::pair<SequencePoint, bool> LastDwellPoint(float distance) const;
  // Total turning in degrees over `segs` samples from `start` to `start` + `distance`.
  float AngleChange(float start, float distance, unsigned segs) const;
  // Samples the window every ScanStep, the step added up in single
  // precision; the last of equally near samples wins.
  float FindDistanceFromPoint(entities::Point findpoint, float distance, float scandistance,
                              bool backward) const;
  static constexpr float ScanStep = 0.01f;
  // Exactly what FindDistanceFromPoint(findpoint, 0, 10000, false) finds,
  // searching only the samples near the point.
  float NearestDistanceOnPath(entities::Point findpoint) const;
  // The path point nearest a touch, within 20 pixels, wherever the touch lies;
  // nothing with no view (dpi 0). The travel between patterns is not offered.
  std::pair<SequencePoint, bool> GetSequencePointNearScreenPoint(const ViewTouch& touch) const;

 private:
  double GetClip(const char* edge);
  // Stores the edge unless unchanged; true when it changed.
  bool StoreClip(const char* edge, double value);

  // Passes of GenerateSequence.
  void AppendPattern(const PatternManagerPtr& pattern, TransitionType::TransitionType trans,
                     float overlapdist);
  void StretchIntoClipRectangle();
  void RemoveDuplicates();
  void MoveTransitionsOntoDwellPoints();
  void ThinDwellPoints();
  void KeepSewingPosition(bool hadposition, entities::Point saved);
  // Path index of the last point at or before `distance`; needs two points.
  unsigned SegmentAt(float distance) const;

  // The segments of `sequence` by place, made again when the path changed.
  struct PathIndex;
  const PathIndex& Index() const;
  mutable std::shared_ptr<PathIndex> pathindex;
};

typedef boost::shared_ptr<SequenceManager> SequenceManagerPtr;

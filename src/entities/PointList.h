#ifndef ENTITIES_POINTLIST_H
#define ENTITIES_POINTLIST_H

#include <cmath>
#include <string>
#include <vector>

#include "entities/Entity.h"
#include "entities/Line.h"
#include "entities/Point.h"

// How stitching continues after the end of a point list.
namespace TransitionType {
enum TransitionType { TieOff = 0, JumpStitch = 1, Continuous = 2, Hidden = 3 };
}

namespace entities {

template <class T> class PointListBase;

// An ordered run of points with its cumulative distances `dd`, its bounding
// box and the way the machine leaves it. `dd`, `min` and `max` are caches:
// changing `ps` does not refresh them, CalcDistanceData and CalcDimensions do.
template <> class PointListBase<Point> : public Entity {
public:
  enum PointListDirection { Clockwise = 0, CounterClockwise = 1, NotClosed = 2, NotForced = 3 };

  typedef std::vector<Point>::iterator iterator;
  typedef std::vector<Point>::const_iterator const_iterator;

  std::vector<Point> ps;
  std::vector<float> dd;
  TransitionType::TransitionType transtype;
  Point min;
  Point max;

  PointListBase();
  ~PointListBase() override;
  PointListBase(const PointListBase& other) = default;
  PointListBase& operator=(const PointListBase& other) = default;
  // Moves keep vectors of lists from copying every point when they grow.
  PointListBase(PointListBase&& other) = default;
  PointListBase& operator=(PointListBase&& other) = default;

  // Accessors
  void SetTransType(TransitionType::TransitionType newtranstype) { transtype = newtranstype; }
  TransitionType::TransitionType TransType() const { return transtype; }
  std::string TransTypeStr() const;
  Point GetMin() const { return min; }
  Point GetMax() const { return max; }
  float GetWidth() const { return max.x - min.x; }
  float GetHeight() const { return max.y - min.y; }
  Point GetCenter() const;
  unsigned size() const { return unsigned(ps.size()); }
  Point& operator[](unsigned i) { return ps[i]; }
  const Point& operator[](unsigned i) const { return ps[i]; }
  Point front() const { return ps.front(); }
  Point back() const { return ps.back(); }
  iterator begin() { return ps.begin(); }
  iterator end() { return ps.end(); }
  const_iterator begin() const { return ps.begin(); }
  const_iterator end() const { return ps.end(); }
  std::vector<Point> GetPS() const { return ps; }
  std::vector<float> GetDD() const { return dd; }
  float DistanceData(unsigned i) const { return i < dd.size() ? dd[i] : 0; }

  // Editing; these change `ps` only.
  void push_back(Point p) { ps.push_back(p); }
  void pop_back() { ps.pop_back(); }
  iterator insert(iterator loc, const Point& val) { return ps.insert(loc, val); }
  iterator erase(iterator loc) { return ps.erase(loc); }
  iterator erase(iterator start, iterator end) { return ps.erase(start, end); }
  void clear();
  int AddPoint(Point p);
  int AddPoint(float x, float y) { return AddPoint(Point(x, y)); }
  int AddPointList(const PointListBase& pl);
  void Append(const PointListBase& newpl);
  void Close();
  void reverse();
  void ForceCCW();
  void ForceCW();
  void Center();
  void MaxPointEvery(float max);

  // Queries and bookkeeping
  bool IsClosed();
  PointListDirection Classify();
  std::string ClassifyStr();
  static std::string ClassifyStr(PointListDirection pld);
  void CalcDimensions();
  void CalcDistanceData();
  bool HasCurrentDistanceData() const { return !dd.empty() && dd.size() == ps.size(); }
  float Length() const;
  Point PointAtDistance(float targetdist) const;
  float MinDistanceToLine(Point p) const;
  int FindPoint(Point findp) const;
  int FindPoint(float x, float y) const { return FindPoint(Point(x, y)); }
  float SignedPolygonArea() const;
  float PolygonArea() const { return std::fabs(SignedPolygonArea()); }
  float MaxAngle() const;
  bool IsPointInside(Point p);
  // IsPointInside of every point (xs[c], ys[r]), answered a row at a time
  // from the row's crossings: index r * xs.size() + c.
  std::vector<bool> IsGridInside(const std::vector<float>& xs, const std::vector<float>& ys);

  // Debug output on standard output
  void PrintAll(unsigned max) const;
  void Print(const std::string& prefix = "") const;
  void PrintOverview();

  // Resampling and editing (PointListResample.cpp)
  void Optimize(float degree, float keepiflongerthan);
  void Interpolate(float pointevery);
  void InterpolatePerfectSpacing(double pointevery);
  void InterpolateToSize(unsigned int size);
  PointListBase SubPL(float start, float end);
  Point FindClosestPoint(Point p, unsigned int* n = nullptr, float* dist = nullptr);
  std::vector<Point> LineIntersect(Line line, bool debug = false) const;
  unsigned int InsertPointInline(Point p, bool* inserted = nullptr);
  std::vector<unsigned int> InsertPointInlineMulti(Point p, bool ignorestartpoint, bool ignoreendpoint);

  // ---- Operations defined in other source files --------------------------
  // Add each group under its own comment line, one declaration per line.

  // Crossings, joining and splitting (PointListCrossings.cpp)
  bool DoesThisIntersectWith(PointListBase& othpl, bool callcalcdimensions);
  bool JoinTo(PointListBase& othpl, std::vector<PointListBase>& otherpls);
  std::vector<PointListBase> SplitOnIntersection(int recurselevel);

  // Arcs, blends and start point moves (PointListArcs.cpp)
  int MoveStartEndTo(Point targetp);
  int StartEndOffset(float offset);
  PointListBase GenerateArc(Point a, Point b, Point c);
  PointListBase DistanceBlend(PointListBase othpl, float perc, float pointevery);
  PointListBase BlendTo(PointListBase othpl);

  // Offsetting (PointListOffset.cpp, corners in PointListOffsetCorners.cpp)
  std::vector<PointListBase> Offset(float offset, float optimizerdegree, bool rounded);
  std::vector<PointListBase> OffsetImpl(float offset, float optimizerdegree, bool rounded);
  void OffsetRounded(float offset);
  void OffsetSharp(float offset);

  // Smoothing (PointListSmooth.cpp)
  void Smooth(float segdist, float pointevery, float optimizedegree);
  void SmoothButKeepSharpPoints(float splitangle, float segdist, float pointevery, float optimizedegree);

};

// Comparison for std::sort: the outline with the larger area comes first.
template <class T>
bool SortByPolygonArea(const PointListBase<T>& a, const PointListBase<T>& b) {
  return std::fabs(a.SignedPolygonArea()) > std::fabs(b.SignedPolygonArea());
}

} // namespace entities

typedef entities::PointListBase<entities::Point> PointList;

#endif

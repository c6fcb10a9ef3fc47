#pragma once
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "containers/OrderedLines.h"
#include "containers/QuadTree.h"
#include "entities/PointList.h"
#include "model/PointEffects.h"
#include "model/HullType.h"

namespace PointManagerType {
// `All` only serves callers as a filter that matches every kind.
enum PointManagerType { All = 0, PatternManager = 1, BlockManager = 2 };
}

class BlockManager;
class StreamReader;
namespace mrlib {
namespace filesystem {
struct FileStart;
}
}  // namespace mrlib
typedef boost::shared_ptr<BlockManager> BlockManagerPtr;

// One pattern or block: its point lists in its own coordinates, the placement
// that carries them onto the quilt, an optional generator and clip block, and
// the internal name that identifies it inside a quilt.
//
// The transformed members (pointstran and everything measured from it) are a
// cache: every change sets `tainted` and CalcTrans recomputes them lazily.
class PointManager {
 public:
  enum Direction { Clockwise = 0, CounterClockwise = 1 };

  PointManagerType::PointManagerType type;
  std::vector<PointList> epoints;
  std::vector<PointList> epointstran;
  std::vector<PointList> points;
  std::vector<PointList> pointstran;
  std::vector<std::vector<float> > distancedata;
  std::map<std::string, PointEffects::EffectParam> effectparams;
  containers::PointInsideQuadTree piqt;
  std::string iname;
  std::string name;
  PointList snappoints;
  bool tainted;
  // Different after every recomputation of the transformed members, in any
  // object: a picture kept of the objects knows by it when to draw again.
  unsigned long transformstamp = 0;
  bool isvisible;
  float density;
  float rotation;
  float scale;
  float scalex, scaley;
  entities::Point offset;
  bool flipx, flipy;
  std::string clipToBlock;
  std::string effecttype;
  uint32_t opaqueword;
  bool faded;
  float width, height;
  float minx, miny, maxx, maxy;
  entities::Point center;
  std::string desc;
  int version;
  std::string comment;

  explicit PointManager(PointManagerType::PointManagerType type);
  virtual ~PointManager();

  // Seeds the C library's generator behind the internal names from a source
  // that differs from run to run; program start-up calls it once.
  static void SeedINames();

  void Init();

  // Identity and text
  void GenerateIName();
  std::string GetIName();
  void SetIName(const std::string& newiname) { iname = newiname; }
  int SetName(const std::string& newname);
  int SetDesc(const std::string& newdesc);
  std::string GetName() const { return name; }
  // The screen that edits the generator's values; the three-point arc has the
  // arc screen.
  std::string GetEffectScreenName() const {
    return effecttype == "Arc3Point" ? std::string("EffectArc") : "Effect" + effecttype;
  }
  void SetVersion(int newversion) { version = newversion; }
  int GetVersion() const { return version; }

  // Flags
  void SetFaded(bool newfaded) { faded = newfaded; }
  bool isFaded() const { return faded; }
  void SetIsVisible(bool visible) { isvisible = visible; }
  bool IsVisible() const { return isvisible; }
  void SetTainted() { tainted = true; }
  PointManagerType::PointManagerType GetType() const { return type; }

  // Placement. With `quick` the current transformed lists follow at once, so
  // a drag can redraw before the full transform runs.
  int SetRotation(float newrotation, bool quick);
  int SetScale(float newscale, bool quick);
  int SetOffset(float x, float y, bool quick);
  int SetOffset(entities::Point p, bool quick) { return SetOffset(p.x, p.y, quick); }
  int SetFlipX(bool newflipx, bool quick);
  int SetFlipY(bool newflipy);
  int FlipX();
  int FlipY();
  int SetScaleX(float newscalex);
  int SetScaleY(float newscaley);
  int SetOffsetX(float x);
  int SetOffsetY(float y);
  int ModScale(float factor, bool quick) { return SetScale(scale * factor, quick); }
  int ModScaleY(float factor);
  int ModOffset(float dx, float dy, bool quick) {
    return SetOffset(offset.x + dx, offset.y + dy, quick);
  }
  int SetClipToBlock(const std::string& blockiname);
  std::string GetClipToBlock() const { return clipToBlock; }
  int SetEffectType(const std::string& newtype);
  std::string GetEffectType() const { return effecttype; }

  float GetRotation() const { return rotation; }
  float GetScale() const { return scale; }
  float GetScaleX() const { return scalex; }
  float GetScaleY() const { return scaley; }
  entities::Point GetOffset() const { return offset; }
  bool GetFlipX() const { return flipx; }
  bool GetFlipY() const { return flipy; }
  float GetWidth() const { return width; }
  float GetHeight() const { return height; }
  float GetMinX() const { return minx; }
  float GetMinY() const { return miny; }
  float GetMaxX() const { return maxx; }
  float GetMaxY() const { return maxy; }
  entities::Point GetCenter() const { return center; }

  // Building the point lists
  int AddPoint(entities::Point p);
  int AddPoint(float x, float y) { return AddPoint(entities::Point(x, y)); }
  void AddNewPointList();
  void AddNewPointList(TransitionType::TransitionType t);
  void AddPointList(const PointList& list);
  void RemoveLastPoint();
  unsigned NumOfPoints() const;
  void OptimizePoints(float degree);

  // Transform and the queries on its results
  int CalcTrans(float skipdist);
  int ForceCalcTrans(float skipdist);
  int CenterPoints(bool fixoffset);
  int CommitTrans();
  int UnCalcEPointsTran();
  virtual PointList GetSnapPoints();
  void ReverseOrder();
  bool IsClosed();
  bool IsPointInside(entities::Point p);
  bool IsPointInsideQuadTree(entities::Point p, bool quick);
  float GetLength();
  float GetDensity() { return GetLength(); }
  void CalcDistanceData();
  entities::Point PointAtDistance(float distance);

  // Clipping to the clip block and the no-sew zones of the open quilt.
  void ClipPoints();
  // The path from p0 to p1 along the outline both lie on, or an empty list.
  PointList GenerateClipTransition(entities::Point p0, entities::Point p1);

  // Outlines and queries on the transformed lists. The hull search traces
  // the lists on a grid of `gap`-inch cells; `startp` counts only for an
  // InternalHull and `size` bounds the steps walked over the whole call.
  std::vector<PointList> GenerateConcaveHullGrid(float gap, HullType::HullType hulltype,
                                                 entities::Point startp, unsigned size);
  // 0 when the outline is closed afterwards, -1 when there is nothing to close.
  int Close();
  // 10000 when there is no segment.
  float MinDistanceToLine(entities::Point p) const;
  entities::DetailedPoint FindClosestPoint(entities::Point p);

  // Pattern stream and pattern file
  int WriteStreamV2(std::ostream& outstream);
  int ReadStream(std::istream& instream);
  int ReadStreamV2(std::istream& instream);
  int ReadStreamV1(std::istream& instream);
  int WriteFile(const std::string& filename);
  // Files up to this size are read in one go and parsed from memory; a
  // larger one is parsed as it is read, so its bytes and points are not held
  // at once on a panel short of memory.
  static constexpr size_t kReadInOneGoBytes = 1 << 20;
  int LoadFile(const std::string& filename);
  static int ReadFileHeader(const std::string& filename);
  // ReadFileHeader's test on the file's first 16 bytes, read already.
  static int TestHeader(const std::string& filename, const mrlib::filesystem::FileStart& start);

 protected:
  // The block this pattern is clipped to, looked up in the open quilt.
  BlockManagerPtr FindClipBlock();
  // Makes this object a copy of `source` moved by (dx, dy) with an identity
  // of its own: the raw lists without repeated points, the texts and the
  // placement; no generator and no clip block. Ends transformed.
  void DuplicateFrom(const PointManager& source, float dx, float dy);

 private:
  void ClearInsideCache() { piqt.Clean(); }
  void BuildInsideTree();
  std::vector<PointList> GenerateConcaveHullGridImpl(float gap, HullType::HullType hulltype,
                                                     entities::Point startp, unsigned size);
  void ScrubNaNPoints();
  void ThinInto(float skipdist);
  void TransformPoints();
  void RemoveShortLists();
  void JoinTouchingLists();
  bool CleanUpAndClip();
  void CollectSnapPoints(const std::vector<std::pair<unsigned, unsigned> >& extremes);
  void AddSnapEnds();
  int ReadPointRecords(StreamReader& in, uint32_t size, bool control);
};

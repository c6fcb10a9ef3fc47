#pragma once
#include <cstddef>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

#include "mrlib/DxfEndIndex.h"

namespace mrlib {

// Reads the drawing of a DXF file (the text form) into a few long polylines
// that can become a stitch pattern: LINE, ARC, POLYLINE and LWPOLYLINE
// entities are joined end to end, arcs flattened, dashed and dotted lines kept
// as jumps (marker points), and the result cleaned, the longest polyline put
// first, scaled to a handy size and centred on the origin.
class Dxf {
 public:
  // Points whose x lies above this are jump markers, not drawing points.
  static constexpr double markerlimit = 9999;
  static constexpr double dashmarker = 11000;
  static constexpr double dotmarker = 12000;

  struct DxfPoint {
    double v[3];

    DxfPoint() : v{0, 0, 0} {}
    DxfPoint(double x, double y, double z = 0) : v{x, y, z} {}

    // i is clamped to 0..2.
    double& operator[](int i) { return v[Clamp(i)]; }
    double operator[](int i) const { return v[Clamp(i)]; }

    // All coordinates finite and each pair within 1e-7.
    bool operator==(const DxfPoint& rhs) const;
    bool operator!=(const DxfPoint& rhs) const { return !(*this == rhs); }

    // Euclidean over x, y and z; 0 when either point has a non-finite coordinate.
    double distanceTo(const DxfPoint& rhs) const;

    bool IsMarker() const { return v[0] > markerlimit; }

   private:
    static int Clamp(int i) { return i < 0 ? 0 : (i > 2 ? 2 : i); }
  };

  struct DxfLine {
    DxfPoint v[2];
    std::string linetype = "CONTINUOUS";  // "CONTINUOUS", "DASH" or "DOT"
  };

  struct DxfPolyLine {
    std::vector<DxfPoint> ps;

    // Appends p unless it equals the last point.
    void AddPoint(const DxfPoint& p);
    // Attaches the segment at a matching end (reversing the path to grow at
    // its front); a dashed or dotted segment gets its marker between its
    // ends. 1 when attached, 0 when no end matches.
    int AddDxfLine(const DxfLine& line);

    DxfPoint& frontpoint() { return ps.front(); }
    DxfPoint& backpoint() { return ps.back(); }
    const DxfPoint& frontpoint() const { return ps.front(); }
    const DxfPoint& backpoint() const { return ps.back(); }
    void Reverse();

    // Whether an end of this path lies closer than slack to an end of rhs.
    bool CanCombine(const DxfPolyLine& rhs, double slack) const;
    // Appends rhs at the first such end pair; rhs may be reversed.
    bool Combine(DxfPolyLine& rhs, double slack);

    // Extent of the drawing points (markers skipped); 0 for an empty path.
    double GetWidth() const;
    double GetHeight() const;
    // Scales the x and y of the drawing points.
    void Scale(double scale);

   private:
    double Extent(int axis) const;
  };

  Dxf();

  // Reads a drawing into plines: 0, or -1 with a log line.
  int Parse(const std::string& filename);

  // The next trimmed line of infile; empty at the end of the file.
  std::string NextLine();

  // Entity readers, called by Parse after the entity's name; 0 or -1.
  int OnLine();
  int OnArc();
  int OnPolyLine();
  int OnLWPolyLine();
  int OnSpline();

  // Files one segment: a continuous one into the first path of plines that
  // it attaches to (or a new one), a dashed or dotted one into a pending
  // path of its own in combinelastlines.
  int AddLine(const DxfLine& line);

  // The finishing steps of Parse, usable on their own: JoinPaths joins the
  // paths whose ends are close and feeds in the pending jump lines;
  // Normalise drops degenerate paths and useless end jumps, puts the longest
  // path first, scales and centres (-1 when no path is left).
  void JoinPaths();
  int Normalise();

  // Thins a path of 10 or more points to steps of at least 0.01.
  void OptimizePoints(DxfPolyLine& pline);

  static std::string tolower(const std::string& text);

  FILE* infile;  // the file being read; users of NextLine may set it themselves
  // The result, the first path being the pattern. Between AddLine calls
  // paths may be appended or all removed, but not changed: AddLine keeps an
  // index of their ends.
  std::vector<DxfPolyLine> plines;
  std::vector<DxfPolyLine> combinelastlines;  // dashed and dotted lines waiting to be joined
  std::string errorstr;                       // the last error of OnLWPolyLine
  std::string name;                           // "Unknown"
  std::string comments;                       // comment texts, each with a line end

 private:
  bool AtEnd() const;
  // Reads lines until one equals code (or the file ends); the code's value
  // is the next line.
  void SkipToCode(const std::string& code);
  double NextNumber();
  void AddComment(const std::string& line);
  // Skips to the ENTITIES section and reads its entities.
  int ReadEntities();

  bool JoinPass(double slack);
  void ErasePathsShorterThanTwo();
  void PutLongestFirst();
  void ListPaths() const;
  void TrimEndJumps();
  void ScaleToHandySize();
  void CentreFirstPath();

  std::size_t FirstPathAccepting(const DxfLine& line);
  void IndexNewPaths();
  void FileEnds(std::size_t path);
  void UnfileEnds(std::size_t path);
  void ResetLineIndex();

  // Where the ends of plines lie while entities are read, so that a new
  // segment finds the first path it attaches to without a scan of all paths.
  DxfEndIndex lineends;
  std::size_t indexedpaths = 0;
  std::deque<std::size_t> emptypaths;  // empty paths accept any segment
};

}  // namespace mrlib

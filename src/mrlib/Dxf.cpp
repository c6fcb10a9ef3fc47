/*
 * Turns the entity section of a text DXF file into a list of polylines ordered for stitching.
 * Parse opens the file and reads it line by line through NextLine. Each entity reader turns its
 * group codes into points. AddLine puts each continuous segment into the first path whose end it
 * meets, found through an index of path ends, and keeps dashed or dotted segments apart as jump
 * paths. JoinPaths then merges paths whose ends lie within a slack that widens whenever a pass
 * joins nothing, and feeds the jump paths in one at a time. Normalise drops degenerate paths and
 * dangling jumps, moves the longest path first, then rescales and centres on it.
 */
#include "mrlib/Dxf.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "mrlib/mrlib.h"

namespace mrlib {

namespace {

// Per-coordinate tolerance of point equality, and also the half cell width of the end index used
// while reading.
const double pointtolerance = 1e-7;
// JoinPaths starts at this slack and doubles it after each pass that joins nothing; only feeding
// in a jump path resets it.
const double firstslack = 1e-7;
const double widestslack = 0.25;
// Upper bound on JoinPaths passes, counted whether or not a pass joins anything.
const int maxpasses = 9999;
// Radians per degree, since DXF arc angles are read in degrees.
const double degree = M_PI / 180;

// Lets equality and distance give a fixed answer for NaN or infinite coordinates instead of
// passing them on.
bool IsFinite(const Dxf::DxfPoint& p) {
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// True when p matches either end under the tolerant equality; an empty path has no ends to match.
bool HasEnd(const Dxf::DxfPolyLine& path, const Dxf::DxfPoint& p) {
  return !path.ps.empty() && (path.frontpoint() == p || path.backpoint() == p);
}

std::string Trim(const std::string& text) {
  // The casts below keep isspace from receiving a negative char value, which is undefined
  // behaviour.
  std::size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

// The type a line-type name stands for: dotted, dashed, or continuous for
// everything else (HIDDEN, CENTER, BYLAYER, ...).
std::string JumpKind(const std::string& linetype) {
  // These are prefix tests, so DOTTED maps to DOT and DASHDOT to DASH; compare clamps the length
  // when a name is shorter than the prefix.
  if (linetype.compare(0, 3, "DOT") == 0) return "DOT";
  if (linetype.compare(0, 4, "DASH") == 0) return "DASH";
  return "CONTINUOUS";
}

void PrintPoint(const Dxf::DxfPoint& p) { printf("[%f,%f,%f]", p[0], p[1], p[2]); }

}  // namespace

// ---- points and paths ----

bool Dxf::DxfPoint::operator==(const DxfPoint& rhs) const {
  // A point with a NaN or infinite coordinate equals nothing, not even itself, so AddPoint never
  // drops it as a repeat.
  if (!IsFinite(*this) || !IsFinite(rhs)) return false;
  // Each coordinate is compared on its own, so (0,0,0) and (1e-7,1e-7,0) count as equal even
  // though they lie about 1.4e-7 apart.
  for (int i = 0; i < 3; ++i)
    if (std::fabs(v[i] - rhs.v[i]) > pointtolerance) return false;
  return true;
}

double Dxf::DxfPoint::distanceTo(const DxfPoint& rhs) const {
  if (!IsFinite(*this) || !IsFinite(rhs)) return 0;
  const double dx = v[0] - rhs.v[0], dy = v[1] - rhs.v[1], dz = v[2] - rhs.v[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void Dxf::DxfPolyLine::AddPoint(const DxfPoint& p) {
  // Consecutive repeats under the tolerant equality collapse, so a segment that starts where the
  // path ends adds only its far point.
  if (ps.empty() || ps.back() != p) ps.push_back(p);
}

void Dxf::DxfPolyLine::Reverse() { std::reverse(ps.begin(), ps.end()); }

int Dxf::DxfPolyLine::AddDxfLine(const DxfLine& line) {
  const DxfPoint& a = line.v[0];
  const DxfPoint& b = line.v[1];
  // A dashed or dotted segment becomes end, marker, far end. The marker's x of 11000 or 12000
  // exceeds markerlimit, and that is how later steps tell jumps from drawing points.
  const bool hasmarker = line.linetype == "DOT" || line.linetype == "DASH";
  const double m = line.linetype == "DOT" ? dotmarker : dashmarker;
  const DxfPoint marker(m, m, m);
  const DxfPoint* farend = nullptr;
  // The end tests run in a fixed order, front before back and a before b, and the path always
  // grows at its back. For path [P,Q] and segment P to R, the front matches a, so the path is
  // reversed to [Q,P] and R is appended, giving [Q,P,R].
  if (ps.empty()) {
    // A new path takes both ends; if they coincide, AddPoint drops the second, and the one-point
    // path left behind is later removed by Normalise.
    ps.push_back(a);
    farend = &b;
  } else if (frontpoint() == a) {
    Reverse();
    farend = &b;
  } else if (frontpoint() == b) {
    Reverse();
    farend = &a;
  } else if (backpoint() == a) {
    farend = &b;
  } else if (backpoint() == b) {
    farend = &a;
  } else {
    // The path stays unchanged when no end matches.
    return 0;
  }
  if (hasmarker) AddPoint(marker);
  AddPoint(*farend);
  return 1;
}

bool Dxf::DxfPolyLine::CanCombine(const DxfPolyLine& rhs, double slack) const {
  // The comparisons are strict, so ends exactly slack apart do not count.
  if (ps.empty() || rhs.ps.empty()) return false;
  return frontpoint().distanceTo(rhs.frontpoint()) < slack ||
         frontpoint().distanceTo(rhs.backpoint()) < slack ||
         backpoint().distanceTo(rhs.frontpoint()) < slack ||
         backpoint().distanceTo(rhs.backpoint()) < slack;
}

bool Dxf::DxfPolyLine::Combine(DxfPolyLine& rhs, double slack) {
  if (ps.empty() || rhs.ps.empty()) return false;
  // The four end pairs are tried in the same order as in CanCombine, and the first match decides
  // how both paths are turned so that this path's back meets rhs's front. Example: [A,B] and [C,D]
  // with B near D reverse rhs to [D,C] and give [A,B,D,C]; D is dropped only when it lies within
  // the point tolerance of B.
  if (frontpoint().distanceTo(rhs.frontpoint()) < slack) {
    Reverse();
  } else if (frontpoint().distanceTo(rhs.backpoint()) < slack) {
    Reverse();
    rhs.Reverse();
  } else if (backpoint().distanceTo(rhs.frontpoint()) < slack) {
  } else if (backpoint().distanceTo(rhs.backpoint()) < slack) {
    rhs.Reverse();
  } else {
    return false;
  }
  // rhs keeps its points, perhaps reversed; JoinPass discards it afterwards by marking it taken.
  for (const DxfPoint& p : rhs.ps) AddPoint(p);
  return true;
}

double Dxf::DxfPolyLine::Extent(int axis) const {
  if (ps.empty()) return 0;
  // The bounds start at plus and minus 100000, so any drawing point replaces them; a path with no
  // drawing point gives -200000.
  double lowest = 100000, highest = -100000;
  for (const DxfPoint& p : ps) {
    if (p.IsMarker()) continue;
    lowest = std::min(lowest, p[axis]);
    highest = std::max(highest, p[axis]);
  }
  return highest - lowest;
}

double Dxf::DxfPolyLine::GetWidth() const { return Extent(0); }
double Dxf::DxfPolyLine::GetHeight() const { return Extent(1); }

void Dxf::DxfPolyLine::Scale(double scale) {
  for (DxfPoint& p : ps) {
    // Markers keep their coordinates so they stay recognisable, and z is left as read.
    if (p.IsMarker()) continue;
    p[0] *= scale;
    p[1] *= scale;
  }
}

// ---- reading ----

Dxf::Dxf() : infile(nullptr), name("Unknown"), lineends(pointtolerance) {}

std::string Dxf::tolower(const std::string& text) { return mrlib::tolower(text); }

std::string Dxf::NextLine() {
  char buffer[1024];
  // fgets stops at 1023 characters, so a longer line comes back in pieces over several calls. An
  // empty result means either a blank line or the end of the file; callers tell them apart with
  // AtEnd.
  if (!infile || !fgets(buffer, sizeof buffer, infile)) return "";
  std::string line(buffer);
  if (!line.empty() && line.back() == '\n') line.pop_back();
  // A carriage return before the newline is stripped too, so CRLF files read like LF files under
  // the binary open in Parse.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return Trim(line);
}

// feof turns true only after a read has hit the end, so AtEnd can still be false just before
// NextLine returns its final empty result.
bool Dxf::AtEnd() const { return !infile || feof(infile) || ferror(infile); }

void Dxf::SkipToCode(const std::string& code) {
  // Consumes the matching line itself, so the next NextLine returns the code's value.
  while (!AtEnd() && NextLine() != code) {
  }
}

// Text that is no finite number reads as 0, so a damaged value can neither
// poison the geometry with infinities nor make the joining match everything.
double Dxf::NextNumber() {
  // Trailing text after the number is ignored, so "12.5mm" reads as 12.5.
  const double value = strtod(NextLine().c_str(), nullptr);
  return std::isfinite(value) ? value : 0;
}

void Dxf::AddComment(const std::string& line) {
  std::string text = " ";
  // ReadEntities passes in lines that start with a quote and "no info". The text after the ninth
  // character, minus the last character, is kept: a line such as "No info: Star" (quotes included,
  // 15 characters) yields " Star". A line of exactly 8 characters gives " ", and one of 9 gives
  // "".
  if (line.size() > 8) text = line.size() > 9 ? line.substr(9, line.size() - 10) : "";
  printf("COMMENT: %s\n", text.c_str());
  comments += text + "\n";
}

int Dxf::ReadEntities() {
  // Headers and tables before the ENTITIES line are skipped unread.
  while (NextLine() != "ENTITIES") {
    if (AtEnd()) {
      printf("DxfLib::Parse() Unable to find the ENTITIES line, not a Dxf file\n");
      return -1;
    }
  }
  while (!AtEnd()) {
    const std::string line = NextLine();
    int result = 0;
    // Only lines equal to a known entity name start a reader. Group codes and values between
    // entities are passed over, so splines and unknown entities add nothing.
    if (line == "LINE") {
      result = OnLine();
    } else if (line == "ARC") {
      result = OnArc();
    } else if (line == "POLYLINE") {
      result = OnPolyLine();
    } else if (line == "LWPOLYLINE") {
      result = OnLWPolyLine();
    } else if (line == "SPLINE") {
      result = OnSpline();
    } else if (line == "EOF") {
      printf("DxfEOF detected\n");
      return 0;
    } else if (tolower(line.substr(0, 8)) == "\"no info") {
      AddComment(line);
    }
    // A reader's -1 stops the parse only while lines remain. A reader cut short by the end of the
    // file keeps what it gathered, and the parse goes on to joining.
    if (result != 0 && !AtEnd()) {
      printf("DxfLib::Parse() Processing error\n");
      return -1;
    }
  }
  return 0;
}

int Dxf::Parse(const std::string& filename) {
  // Earlier results and the end index are cleared, so paths from a previous file cannot be
  // matched.
  plines.clear();
  comments.clear();
  ResetLineIndex();
  infile = fopen(filename.c_str(), "rb");
  if (!infile) {
    printf("DxfLib::Parse(%s) Unable to open file\n", filename.c_str());
    return -1;
  }
  const int read = ReadEntities();
  // The file is closed before joining, and infile is reset so that NextLine and AtEnd report the
  // end afterwards.
  fclose(infile);
  infile = nullptr;
  if (read != 0) return -1;

  // A drawing made only of dashed or dotted segments takes those jump paths as its paths.
  if (plines.empty() && !combinelastlines.empty()) plines.swap(combinelastlines);
  if (plines.empty()) {
    printf("DxfLib::Parse() plines.size()==0, no detected patter, aborting.\n");
    return -1;
  }
  // Normalise relies on at least one path, which the check just above ensures.
  JoinPaths();
  return Normalise();
}

int Dxf::OnLine() {
  DxfLine line;
  std::string linetype = "CONTINUOUS";
  // Only a linetype (code 6) that comes before the first x coordinate is seen; the loop stops at
  // code 10.
  while (!AtEnd()) {
    const std::string code = NextLine();
    if (code == "6") {
      linetype = NextLine();
    } else if (code == "10") {
      line.v[0][0] = NextNumber();
      break;
    }
  }
  // The remaining coordinates are found by skipping in the order 20, 11, 21. Codes 30 and 31 are
  // never read, so z stays 0.
  SkipToCode("20");
  line.v[0][1] = NextNumber();
  SkipToCode("11");
  line.v[1][0] = NextNumber();
  SkipToCode("21");
  line.v[1][1] = NextNumber();
  // One test after the last read catches any skip that ran off the end; ReadEntities then ignores
  // the -1 because the file is at its end.
  if (AtEnd()) {
    printf("DxfLib::OnLine() Unexpected end of LINE segment\n");
    return -1;
  }
  line.linetype = JumpKind(linetype);
  return AddLine(line);
}

int Dxf::OnArc() {
  std::string linetype = "CONTINUOUS";
  DxfPoint centre;
  double radius = 0, startangle = 0, endangle = 0;
  // Five codes must appear before the next 0 line: 10, 20, 40, 50 and 51. The z code 30 is
  // optional, and each read of a required code counts down once.
  int missing = 5;
  while (!AtEnd()) {
    const std::string code = NextLine();
    // The 0 line that ends the arc is consumed here, so ReadEntities next reads the following
    // entity name.
    if (code == "0") {
      if (missing > 0) {
        printf("Dxf::OnArc() Unable to find all parts of the ARC needed to decode\n");
        return -1;
      }
      break;
    }
    // The values of these codes (handle, layer, colour) are consumed here, so that a value such as
    // a layer named 40 is not taken for a group code.
    if (code == "5" || code == "8" || code == "62") {
      NextLine();
    } else if (code == "6") {
      linetype = NextLine();
    } else if (code == "10") {
      centre[0] = NextNumber();
      --missing;
    } else if (code == "20") {
      centre[1] = NextNumber();
      --missing;
    } else if (code == "30") {
      centre[2] = NextNumber();
    } else if (code == "40") {
      radius = NextNumber();
      --missing;
    } else if (code == "50") {
      startangle = NextNumber() * degree;
      --missing;
    } else if (code == "51") {
      endangle = NextNumber() * degree;
      --missing;
    }
  }
  // Every point of the arc lies within |centre| + |radius|: when that sum
  // overflows, so could the points.
  if (!std::isfinite(std::fabs(centre[0]) + std::fabs(radius)) ||
      !std::isfinite(std::fabs(centre[1]) + std::fabs(radius))) {
    printf("Dxf::OnArc() ARC lies beyond the range of numbers\n");
    return -1;
  }
  auto pointat = [&](double angle) {
    return DxfPoint(centre[0] + radius * std::cos(angle), centre[1] + radius * std::sin(angle));
  };
  // pointat builds points in the plane, so the centre's z is dropped.
  const DxfPoint start = pointat(startangle);
  const DxfPoint end = pointat(endangle);

  const std::string kind = JumpKind(linetype);
  // A dashed or dotted arc becomes a straight jump between its ends and is filed like any other
  // jump line.
  if (kind != "CONTINUOUS") {
    DxfLine jump;
    jump.v[0] = start;
    jump.v[1] = end;
    jump.linetype = kind;
    return AddLine(jump);
  }

  DxfPolyLine path;
  path.AddPoint(start);
  // Arcs run counterclockwise from start to end. An arc from 350 to 10 degrees has its end moved
  // to 370, which gives a 20 degree sweep.
  if (startangle > endangle) endangle += 2 * M_PI;
  const double sweep = endangle - startangle;
  const int maxsegments = 72, minsegments = 20;
  // The step aims at 5 degrees, with at most 72 and at least 20 segments, but the step never goes
  // below 0.3 degrees. A 180 degree sweep keeps 5 (36 segments); 90 would give 18, so the step
  // becomes 4.5; 3 would give 0.15, raised to 0.3 for 10 segments; 720 would give 144, so the step
  // becomes 10.
  double step = 5 * degree;
  if (sweep / step > maxsegments) step = sweep / maxsegments;
  if (sweep / step < minsegments) {
    step = sweep / minsegments;
    if (step < 0.3 * degree) step = 0.3 * degree;
  }
  // Every step choice above gives at most maxsegments steps to the end.
  for (int k = 1; k <= maxsegments; ++k) {
    const double angle = startangle + k * step;
    // Only inner points come from the loop; the end point is added after it, so rounding of the
    // angle never loses the end.
    if (!(angle < endangle)) break;
    const DxfPoint p = pointat(angle);
    // A point closer than 0.01 to the last kept one is skipped. With radius 0.1, a 5 degree step
    // moves about 0.0087, so every other point is dropped.
    if (p.distanceTo(path.backpoint()) < 0.01) continue;
    path.AddPoint(p);
  }
  path.AddPoint(end);
  // Arcs bypass AddLine and its index; IndexNewPaths files them before the next segment is placed.
  plines.push_back(std::move(path));
  return 0;
}

int Dxf::OnPolyLine() {
  // Everything up to the first VERTEX is skipped. After that, each 10 value is held until its 20
  // arrives and the pair becomes a point, whatever VERTEX lines lie between.
  while (!AtEnd() && NextLine() != "VERTEX") {
  }
  DxfPolyLine path;
  double x = 0;
  while (!AtEnd()) {
    const std::string code = NextLine();
    // SEQEND closes the sequence. At the end of the file the path is still kept and -1 returned,
    // which ReadEntities ignores there.
    if (code == "SEQEND") break;
    if (code == "10") {
      x = NextNumber();
    } else if (code == "20") {
      path.AddPoint(DxfPoint(x, NextNumber()));
    }
  }
  plines.push_back(std::move(path));
  return AtEnd() ? -1 : 0;
}

int Dxf::OnLWPolyLine() {
  // Code 90 carries the vertex count.
  SkipToCode("90");
  if (AtEnd()) {
    errorstr = "DxfLib::OnLWPolyLine() Failed, could not find initial 90 marker";
    printf("%s\n", errorstr.c_str());
    return -1;
  }
  // The count only bounds the loop: nothing is allocated from it, and the
  // end of the file stops it early.
  const long count = strtol(NextLine().c_str(), nullptr, 10);
  // With fewer than two vertices no segment can form; the vertex lines are left to ReadEntities,
  // which passes over them.
  if (count < 2) return 0;
  DxfLine segment;
  for (long vertex = 0; vertex < count; ++vertex) {
    SkipToCode("10");
    segment.v[1][0] = NextNumber();
    SkipToCode("20");
    segment.v[1][1] = NextNumber();
    if (AtEnd()) {
      errorstr = "DxfLib::OnLWPolyLine() Unexpectidly came to the end of a poly line";
      printf("%s\n", errorstr.c_str());
      return -1;
    }
    // Each vertex pairs with the one before it. Vertices P0, P1 and P2 give segments P0 to P1 and
    // P1 to P2, each filed through AddLine as continuous.
    if (vertex > 0) AddLine(segment);
    segment.v[0] = segment.v[1];
  }
  return 0;
}

// Splines are not converted: nothing is consumed here, and ReadEntities passes over the spline's
// lines.
int Dxf::OnSpline() { return 0; }

// ---- filing segments while reading ----

int Dxf::AddLine(const DxfLine& line) {
  // Each dashed or dotted segment waits in a path of its own, shaped end, marker, end, until
  // JoinPaths feeds it in.
  if (line.linetype != "CONTINUOUS") {
    combinelastlines.emplace_back();
    combinelastlines.back().AddDxfLine(line);
    return 0;
  }
  // With no paths yet, an empty one is made; it is filed in emptypaths and so takes the first
  // segment.
  if (plines.empty()) plines.emplace_back();
  const std::size_t target = FirstPathAccepting(line);
  // When no path takes the segment, it starts a new path at the end. That path is not yet indexed,
  // so it needs no unfiling.
  if (target == plines.size()) {
    plines.emplace_back();
  } else {
    // The path's ends must leave the index before AddDxfLine moves them, because Remove finds an
    // entry only at the position it was added with.
    UnfileEnds(target);
  }
  plines[target].AddDxfLine(line);  // accepts: empty, or a matching end
  // Files the new ends, or the new path, and raises indexedpaths past it.
  FileEnds(target);
  return 0;
}

// The lowest-numbered path that AddDxfLine would accept the line into, or
// plines.size() when none would.
std::size_t Dxf::FirstPathAccepting(const DxfLine& line) {
  // Paths that readers appended since the last call are filed first, so the index covers every
  // path.
  IndexNewPaths();
  // Any empty path accepts, so the first empty one bounds the answer. The front of emptypaths is
  // the lowest, because empty paths are filed only in increasing order.
  std::size_t first = emptypaths.empty() ? plines.size() : emptypaths.front();
  for (const DxfPoint& end : line.v) {
    // Candidates near either end of the segment come from the index. HasEnd confirms each one with
    // the tolerant equality that AddDxfLine uses, and the lowest confirmed id wins.
    lineends.VisitNear(end[0], end[1], [&](std::size_t id) {
      if (id < first && (HasEnd(plines[id], line.v[0]) || HasEnd(plines[id], line.v[1])))
        first = id;
    });
  }
  return first;
}

// Files the paths appended since the last segment (arcs and polylines go
// straight into plines); starts afresh when plines was emptied.
void Dxf::IndexNewPaths() {
  // Fewer paths than were filed means plines was emptied, so the index restarts from nothing.
  if (plines.size() < indexedpaths) ResetLineIndex();
  while (indexedpaths < plines.size()) FileEnds(indexedpaths);
}

// The index holds each path's current ends only, so that points where many
// paths once ended do not slow every later lookup there.
void Dxf::FileEnds(std::size_t path) {
  const DxfPolyLine& p = plines[path];
  if (p.ps.empty()) {
    emptypaths.push_back(path);
  } else {
    // A one-point path files its single point twice; lookups then visit it twice, which changes no
    // result.
    lineends.Add(p.frontpoint()[0], p.frontpoint()[1], path);
    lineends.Add(p.backpoint()[0], p.backpoint()[1], path);
  }
  // max keeps indexedpaths from moving back when an earlier path is refiled.
  indexedpaths = std::max(indexedpaths, path + 1);
}

// Before a path changes. An empty path about to take a segment is the first
// empty one, since it was chosen as the first path to accept.
void Dxf::UnfileEnds(std::size_t path) {
  const DxfPolyLine& p = plines[path];
  if (p.ps.empty()) {
    emptypaths.pop_front();
  } else {
    lineends.Remove(p.frontpoint()[0], p.frontpoint()[1], path);
    lineends.Remove(p.backpoint()[0], p.backpoint()[1], path);
  }
}

void Dxf::ResetLineIndex() {
  lineends.Clear();
  emptypaths.clear();
  indexedpaths = 0;
}

// ---- joining ----

void Dxf::JoinPaths() {
  printf("DxfLib::Parse() Before Consolidation plines.size() %zu  combinelastlines.size() %zu\n",
         plines.size(), combinelastlines.size());
  // Loops while either list still holds more than one path. A pass that joins something keeps the
  // current slack; one that joins nothing doubles it.
  double curslack = firstslack;
  int nochangecounter = 0;
  int i = 1;
  bool gaveup = false;
  while (plines.size() > 1 || combinelastlines.size() > 1) {
    // A hard cap, reached only when joins keep succeeding or feeds keep resetting the slack.
    if (i > maxpasses) {
      gaveup = true;
      break;
    }
    printf("%d ", i);
    if (JoinPass(curslack)) {
      nochangecounter = 0;
    } else {
      ++nochangecounter;
      curslack *= 2;
      // After six fruitless passes in a row, one jump path moves into plines and the slack returns
      // to 1e-7. Jump paths therefore enter one at a time, and only after the paths already
      // present stop joining.
      if (nochangecounter > 5 && !combinelastlines.empty()) {
        plines.push_back(std::move(combinelastlines.front()));
        combinelastlines.erase(combinelastlines.begin());
        nochangecounter = 0;
        curslack = firstslack;
      }
    }
    // Without a feed, 22 doublings take the slack from 1e-7 to about 0.42, past 0.25, and the
    // joining stops with the paths as they are.
    if (curslack > widestslack) {
      gaveup = true;
      break;
    }
    ++i;
  }
  if (gaveup) printf("DxfLib::Parse() ERROR Loop gave up, i: %d curslack: %f\n", i, curslack);
  printf("DxfLib::Parse() After Consolidation plines.size() %zu  combinelastlines.size() %zu\n",
         plines.size(), combinelastlines.size());
}

// One pass: each path in turn takes in every later path that it can combine
// with, looking only forward from the last path it took in. The ends of the
// later paths do not change during the pass (only the taking path grows), so
// an index of the ends at the start of the pass proposes the candidates.
bool Dxf::JoinPass(double slack) {
  // The index uses this pass's slack as its tolerance, so every end within slack of a looked-up
  // point is among the candidates.
  DxfEndIndex ends(slack);
  for (std::size_t id = 0; id < plines.size(); ++id) {
    if (plines[id].ps.empty()) continue;
    ends.Add(plines[id].frontpoint()[0], plines[id].frontpoint()[1], id);
    ends.Add(plines[id].backpoint()[0], plines[id].backpoint()[1], id);
  }
  std::vector<bool> taken(plines.size(), false);
  bool changed = false;
  for (std::size_t l = 0; l < plines.size(); ++l) {
    if (taken[l] || plines[l].ps.empty()) continue;
    // Path l absorbs later paths that fit its current ends, lowest number first. from only moves
    // forward, so a lower path that fits only after l has grown waits for the next pass: if path 0
    // takes path 2 and path 1 then fits the new end, path 1 is not revisited because from is 3.
    std::size_t from = l + 1;
    for (;;) {
      std::size_t b = plines.size();
      auto consider = [&](std::size_t id) {
        // The index still lists l at its old ends and taken paths at theirs. The id and taken
        // tests screen those out, and CanCombine checks the real distance.
        if (id >= from && id < b && !taken[id] && plines[l].CanCombine(plines[id], slack)) b = id;
      };
      ends.VisitNear(plines[l].frontpoint()[0], plines[l].frontpoint()[1], consider);
      ends.VisitNear(plines[l].backpoint()[0], plines[l].backpoint()[1], consider);
      if (b == plines.size()) break;
      changed = true;
      if (!plines[l].Combine(plines[b], slack))
        printf("DxfLib::Parse() Trying to consolidate plines, unsuccessful\n");
      taken[b] = true;
      from = b + 1;
    }
  }
  // Compaction keeps the untaken paths in their order; each taken path already has its points
  // inside the path that absorbed it.
  std::size_t kept = 0;
  for (std::size_t id = 0; id < plines.size(); ++id) {
    if (taken[id]) continue;
    if (kept != id) plines[kept] = std::move(plines[id]);
    ++kept;
  }
  plines.resize(kept);
  return changed;
}

// ---- normalising ----

int Dxf::Normalise() {
  // Short paths are erased first, because ListPaths reads the ends of every path and an empty path
  // has none.
  ErasePathsShorterThanTwo();
  PutLongestFirst();
  ListPaths();
  TrimEndJumps();
  // Trimming can leave a path with a single point, so the erase runs again.
  ErasePathsShorterThanTwo();
  if (plines.empty()) {
    printf("DxfLib::Parse() no polyline of two or more points left, aborting.\n");
    return -1;
  }
  // Both steps read plines[0], which the check above guarantees exists.
  ScaleToHandySize();
  CentreFirstPath();
  return 0;
}

void Dxf::ErasePathsShorterThanTwo() {
  plines.erase(std::remove_if(plines.begin(), plines.end(),
                              [](const DxfPolyLine& p) { return p.ps.size() < 2; }),
               plines.end());
}

void Dxf::PutLongestFirst() {
  std::size_t longest = 0;
  for (std::size_t i = 1; i < plines.size(); ++i)
    if (plines[i].ps.size() > plines[longest].ps.size()) longest = i;
  if (longest == 0) return;
  printf("Swapping: %zu\n", longest);
  std::swap(plines[0], plines[longest]);
}

void Dxf::ListPaths() const {
  for (std::size_t i = 0; i < plines.size(); ++i) {
    printf("plines[%zu] front", i);
    PrintPoint(plines[i].frontpoint());
    printf(", back");
    PrintPoint(plines[i].backpoint());
    printf(" size: %zu\n", plines[i].ps.size());
  }
  for (std::size_t i = 0; i < plines.size(); ++i) {
    printf("plines[%zu].size() %zu\n", i, plines[i].ps.size());
    const std::vector<DxfPoint>& ps = plines[i].ps;
    for (std::size_t j = 0; j < ps.size(); ++j)
      if (ps[j].IsMarker()) printf("Jump/TieOff at plines[%zu].ps[%zu]  val: %f\n", i, j, ps[j][0]);
  }
}

// A jump at either end of a path leads nowhere: drop it with the point it
// leaves from.
void Dxf::TrimEndJumps() {
  for (std::size_t i = 0; i < plines.size(); ++i) {
    std::vector<DxfPoint>& ps = plines[i].ps;
    std::size_t drop = 0;
    // At the front, while the second point is a marker, both the first point and the marker go:
    // [A, M, B, C] becomes [B, C], and [A, M, B] becomes [B], which is erased later.
    while (ps.size() - drop >= 2 && ps[drop + 1].IsMarker()) {
      printf("DXF::Parse erasing a jump/autotie off the front of ps[%zu]\n", i);
      drop += 2;
    }
    ps.erase(ps.begin(), ps.begin() + drop);
    std::size_t keep = ps.size();
    // At the back the same runs while the next-to-last point is a marker, but never below two
    // points: [A, B, M, C] becomes [A, B].
    while (keep >= 4 && ps[keep - 2].IsMarker()) {
      printf("DXF::Parse erasing a jump/autotie off the end of ps[%zu]\n", i);
      keep -= 2;
    }
    ps.resize(keep);
  }
}

// Very large or very small drawings become about 20 units in width plus
// height. A first path whose drawing points all coincide has no size to
// scale from and stays as it is.
void Dxf::ScaleToHandySize() {
  const double w = plines[0].GetWidth(), h = plines[0].GetHeight();
  // Scaling happens when either side exceeds 100 or both are under 1. The w + h > 0 test avoids a
  // division by zero or by a negative size. Example: 300 by 100 gives scale 0.05, so 15 by 5; 0.5
  // by 0.3 gives 25, so 12.5 by 7.5; 50 by 0.5 stays as it is.
  if (!(w > 100 || h > 100 || (w < 1 && h < 1)) || !(w + h > 0)) return;
  const double scale = 20 / (w + h);
  // Every path uses the first path's factor, so their relative sizes are kept.
  for (DxfPolyLine& path : plines) path.Scale(scale);
}

void Dxf::CentreFirstPath() {
  double minx = 100000, maxx = -100000, miny = 100000, maxy = -100000;
  for (const DxfPoint& p : plines[0].ps) {
    if (p.IsMarker()) continue;
    minx = std::min(minx, p[0]);
    maxx = std::max(maxx, p[0]);
    miny = std::min(miny, p[1]);
    maxy = std::max(maxy, p[1]);
  }
  // movex equals -(minx + maxx) / 2, which moves the centre of the first path's box to x = 0: x
  // from 2 to 10 gives -6, so the range becomes -4 to 4. Every path shifts by the same amount, and
  // markers stay put.
  const double movex = (maxx - minx) * -0.5 - minx;
  const double movey = (maxy - miny) * -0.5 - miny;
  for (DxfPolyLine& path : plines) {
    for (DxfPoint& p : path.ps) {
      if (p.IsMarker()) continue;
      p[0] += movex;
      p[1] += movey;
    }
  }
}

void Dxf::OptimizePoints(DxfPolyLine& pline) {
  // Paths of fewer than 10 points are left alone. The first and last points are always kept, and
  // each inner point closer than 0.01 to the last kept one is dropped. A marker lies far from
  // drawing points, so it stays, and so does the point after it.
  if (pline.ps.size() < 10) return;
  DxfPolyLine thinned;
  thinned.AddPoint(pline.ps.front());
  DxfPoint anchor = pline.ps.front();
  for (std::size_t i = 1; i + 1 < pline.ps.size(); ++i) {
    if (pline.ps[i].distanceTo(anchor) < 0.01) continue;
    thinned.AddPoint(pline.ps[i]);
    anchor = pline.ps[i];
  }
  thinned.AddPoint(pline.ps.back());
  pline.ps.swap(thinned.ps);
}

}  // namespace mrlib

/*
 * Reads three foreign pattern formats into a PatternManager: DXF through mrlib::Dxf's parser, RX
 * and SSD line by line through that library's line reader. Each reader resets the pattern with
 * Init, adds its points and lists, and ends with Finish to center, transform and name it. Failures
 * are reported through the status callback and give false. ReadRx can also write a copy of the
 * file with positions made relative to the first pen-up point.
 */
#include "model/ForeignPatterns.h"

#include <cmath>
#include <cstdlib>

#include "model/PatternManager.h"
#include "mrlib/Dxf.h"

namespace foreignpatterns {

namespace {

const size_t kMaxDxfNameLength = 30;
// SSD comment lines after this many are read but not kept.
const size_t kSsdCommentLines = 8;
const size_t kYDigits = 10;

// The line reader of the text formats: lines as mrlib::Dxf::NextLine gives
// them, and the end of the file told apart from an empty line.
class Lines {
 public:
  // Owns the file and closes it when destroyed; copying is deleted so it is closed once.
  explicit Lines(FILE* file) { dxf.infile = file; }
  ~Lines() {
    if (dxf.infile) fclose(dxf.infile);
  }
  Lines(const Lines&) = delete;
  Lines& operator=(const Lines&) = delete;

  bool AtEnd() const { return feof(dxf.infile) || ferror(dxf.infile); }
  // False, and nothing used, when the file has ended.
  bool Next(std::string& line) {
    if (AtEnd()) return false;
    line = dxf.NextLine();
    // An empty line counts as the end only if the read ran into the end.
    return !(line.empty() && AtEnd());
  }
  // One line; empty at the end of the file.
  std::string Read() { return dxf.NextLine(); }

 private:
  mrlib::Dxf dxf;
};

// The number at the start of text, as far as it goes; 0 for none and for one
// that is not finite as a float.
float Number(const std::string& text) {
  // "1e50" does not fit a float and parses to infinity, so it gives 0; "abc" gives 0.
  const float value = static_cast<float>(strtod(text.c_str(), nullptr));
  return std::isfinite(value) ? value : 0;
}

// The text after the first `mark` (from the start without one), at most
// `length` characters.
std::string After(const std::string& line, char mark, long length) {
  const size_t at = line.find(mark);
  const size_t start = at == std::string::npos ? 0 : at + 1;
  // A negative length gives an empty text.
  return line.substr(start, length < 0 ? 0 : size_t(length));
}

// "X1.5 Y-2": x runs from after the "X" to just before the first blank.
void RxPosition(const std::string& line, float* x, float* y) {
  const size_t blank = line.find(' ');
  // For "X1.5 Y-2" the blank is at 4, so x is the 3 characters after the "X", "1.5".
  const long xlength = blank == std::string::npos ? long(line.size()) : long(blank) - 1;
  *x = Number(After(line, 'X', xlength));
  *y = Number(After(line, 'Y', long(kYDigits)));
}

// "1.5 -2": x before the first blank, y from the ten characters after it.
void SsdPosition(const std::string& line, float* x, float* y) {
  const size_t blank = line.find(' ');
  if (blank == std::string::npos) {
    *x = Number(line);
    *y = Number(line.substr(0, kYDigits));
    return;
  }
  *x = Number(line.substr(0, blank));
  *y = Number(line.substr(blank + 1, kYDigits));
}

void Finish(PatternManager& pattern) {
  pattern.CenterPoints(false);
  pattern.CalcTrans(0);
  // Reading ends by centering, transforming and naming the pattern.
  pattern.GenerateIName();
}

FILE* OpenSource(const std::string& path, const std::string& name) {
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) printf("(%s) Unable to open file\n", name.c_str());
  return file;
}

// The RX copy: every line ends in CR LF; nothing is written without a file.
class RxCopy {
 public:
  explicit RxCopy(FILE* file) : file(file) {}
  void Line(const std::string& text) {
    if (file) fprintf(file, "%s\r\n", text.c_str());
  }
  void Position(float x, float y) {
    if (file) fprintf(file, "X%.3f Y%.3f\r\n", x, y);
  }

 private:
  FILE* file;
};

}  // namespace

bool ReadDxf(const std::string& path, const std::string& name, PatternManager& pattern, const StatusLine& status) {
  mrlib::Dxf dxf;
  if (dxf.Parse(path) != 0 || dxf.plines.empty()) {
    status("Unable to convert: " + name + " file seems invalid.");
    return false;
  }
  if (dxf.plines.size() > 1) status("Multiple point lists found, using primary pointlist.");
  pattern.Init();
  for (const mrlib::Dxf::DxfPoint& p : dxf.plines.front().ps) {
    // Points whose x lies within 1 of a marker start a new list rather than being added.
    if (std::fabs(p[0] - mrlib::Dxf::dotmarker) <= 1)
      pattern.AddNewPointList(TransitionType::JumpStitch);
    else if (std::fabs(p[0] - mrlib::Dxf::dashmarker) <= 1)
      pattern.AddNewPointList(TransitionType::TieOff);
    else
      pattern.AddPoint(static_cast<float>(p[0]), static_cast<float>(p[1]));
  }
  pattern.OptimizePoints(0.5);
  // The last four characters are dropped; names shorter than four give an empty name.
  std::string patternname = name.substr(0, name.size() < 4 ? 0 : name.size() - 4);
  if (patternname.size() > kMaxDxfNameLength) {
    status("File/pattern name too long, only the first 30 characters will be used.");
    // The cut-down name is taken from the whole name, extension included.
    patternname = name.substr(0, kMaxDxfNameLength);
  }
  pattern.SetName(patternname);
  pattern.comment = dxf.comments;
  Finish(pattern);
  return true;
}

bool ReadRx(const std::string& path, const std::string& name, FILE* copyfile, PatternManager& pattern,
            const StatusLine& status) {
  FILE* source = OpenSource(path, name);
  if (!source) return false;
  Lines lines(source);
  RxCopy copy(copyfile);
  pattern.Init();
  float originx = 0, originy = 0, x = 0, y = 0;
  // The first line of the file names the pattern.
  pattern.SetName(lines.Read());
  copy.Line(pattern.GetName());

  std::string line;
  while (lines.Next(line)) {
    if (line == "PU") {
      copy.Line("PU");
      line = lines.Read();
      if (line == "END") break;
      RxPosition(line, &x, &y);
      pattern.AddPoint(x, y);
      // The first pen-up point is the origin of the copy's positions and is written as 0, 0.
      originx = x, originy = y;
      copy.Position(0, 0);
    }
    if (line == "PD") {
      copy.Line("PD");
      break;
    }
  }
  // Running out of lines before PD means the file is not RX.
  if (lines.AtEnd()) {
    status("Not a valid RX file");
    printf("Unable to find the PD line, not a valid RX file\n");
    return false;
  }

  while (lines.Next(line)) {
    if (line == "PU") {
      copy.Line("PU");
      line = lines.Read();
      // Each later pen-up starts a new list behind a jump stitch.
      pattern.AddNewPointList(TransitionType::JumpStitch);
      RxPosition(line, &x, &y);
      pattern.AddPoint(x, y);
      // Positions are copied relative to the origin: origin (2, 3) and point (5, 4) are written as
      // X3.000 Y1.000.
      copy.Position(x - originx, y - originy);
      line = lines.Read();
      if (line == "PD") {
        copy.Line("PD");
        // The line after PD falls through to the checks below and is parsed as a position.
        line = lines.Read();
      }
    }
    if (line == "END") {
      copy.Line("END");
      break;
    }
    // Lines under five characters cannot be positions and are reported as unknown labels.
    if (line.size() < 5) {
      status("UNKNOWN LABEL: " + line);
      printf("UNKNOWN LABEL: %s\n", line.c_str());
      copy.Line("UNKNOWN LABEL: " + line);
    } else {
      RxPosition(line, &x, &y);
      pattern.AddPoint(x, y);
      copy.Position(x - originx, y - originy);
    }
  }
  // The pattern is finished before the notes, which only add to its comment.
  Finish(pattern);

  while (lines.Next(line)) {
    copy.Line(line);
    if (line == "PNOTE") break;
  }
  while (lines.Next(line)) {
    copy.Line(line);
    if (line == "ENOTE") break;
    // Lines between PNOTE and ENOTE become the comment; empty ones are skipped but still copied.
    if (!line.empty()) pattern.comment += line + "\n";
  }
  return true;
}

bool ReadSsd(const std::string& path, const std::string& name, PatternManager& pattern, const StatusLine& status) {
  FILE* source = OpenSource(path, name);
  if (!source) return false;
  Lines lines(source);
  pattern.Init();
  std::string line;
  auto next = [&lines, &line]() {
    if (!lines.Next(line)) return false;
    printf("...........%s\n", line.c_str());
    return true;
  };
  while (next() && line != ":NAME") {
  }
  // The line after :NAME is the name.
  pattern.SetName(lines.Read());
  while (next() && line != ":COMMENT" && line != ":POINTSEQUENCE") {
  }
  if (line == ":COMMENT") {
    // Comment lines run up to :POINTSEQUENCE; only the first eight are kept.
    for (size_t kept = 0; next() && line != ":POINTSEQUENCE"; ++kept)
      if (kept < kSsdCommentLines) pattern.comment += line + "\n";
  }
  bool ended = false;
  while (next()) {
    if (line == ":END") {
      ended = true;
      break;
    }
    float x, y;
    SsdPosition(line, &x, &y);
    printf("X:%f  Y:%f\n", x, y);
    pattern.AddPoint(x, y);
  }
  // Points that run to the end of the file without :END reject the whole file.
  if (!ended) {
    status("Not a valid SSD file");
    printf("Unable to find the :END line, not a valid SSD file\n");
    return false;
  }
  Finish(pattern);
  return true;
}

}  // namespace foreignpatterns

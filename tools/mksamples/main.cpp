// Lays out a new operator's starter library under a program root, drawn by
// the program's own generators: a "Samples" pattern catalog, a sample quilt
// (a block holding a pantograph of a sample pattern, in its stitching order)
// and two line patterns. A file that is there already is the operator's and
// stays as it is.
//   mksamples ROOT
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "mkeffectpatterns/Generated.h"
#include "model/QuiltManager.h"

namespace {

struct Sample {
  const char* file;    // under userdata/
  const char* effect;  // the generator that draws it
};

const Sample kPatterns[] = {
    {"patterns/Samples/Spiral.vlp", "Spiral"},
    {"patterns/Samples/Double Spiral.vlp", "DoubleSpiral"},
    {"patterns/Samples/Baptist Fan.vlp", "BaptistFan"},
    {"patterns/Samples/Star.vlp", "Star"},
    {"patterns/Samples/Rays.vlp", "Rays"},
    {"patterns/Samples/Scallop.vlp", "Arc3Point"},
    {"patterns/Line Patterns/Scallop Line.vlp", "Arc3Point"},
    {"patterns/Line Patterns/Zig-Zag Line.vlp", "Polyline"},
};

const char kQuiltFile[] = "quilts/Samples/Sample Quilt.vlq";
// The pantograph: overlapping rows of the scallop, which runs 8 inches from
// its start to its end, three to a row; the block is drawn around them.
const char kPantographEffect[] = "Arc3Point";
const float kRepeatWidth = 8, kRowPitch = 4;
const int kRepeats = 3, kRows = 4;

template <class Manager>
bool WriteNew(Manager& object, const std::string& path) {
  std::error_code ignored;
  if (std::filesystem::exists(path, ignored)) return true;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  if (object.WriteFile(path) != 0) {
    fprintf(stderr, "mksamples: cannot write %s\n", path.c_str());
    return false;
  }
  printf("%s\n", path.c_str());
  return true;
}

// The rectangle around the rows.
BlockManagerPtr Block(const std::vector<PatternManagerPtr>& rows) {
  float left = 0, bottom = 0, right = 0, top = 0;
  for (const PatternManagerPtr& row : rows)
    for (const entities::Point& p : row->points.front()) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      bottom = std::min(bottom, p.y);
      top = std::max(top, p.y);
    }
  BlockManagerPtr block(new BlockManager);
  block->AddNewPointList();
  for (entities::Point p : {entities::Point(left, bottom), entities::Point(right, bottom), entities::Point(right, top),
                            entities::Point(left, top), entities::Point(left, bottom)})
    block->AddPoint(p);
  return block;
}

// One row of the pantograph: the repeats joined end to start, from the
// left at x 0 to the right, starting at height `y`.
PatternManagerPtr Row(const PatternManager& scallop, float y) {
  const PointList& line = scallop.pointstran.front();
  const entities::Point start = line.front();
  PatternManagerPtr row(new PatternManager);
  row->SetName("Sample Pantograph");
  row->AddNewPointList();
  for (int k = 0; k < kRepeats; ++k)
    for (size_t i = k == 0 ? 0 : 1; i < line.size(); ++i)
      row->AddPoint(line[i].x - start.x + k * kRepeatWidth, line[i].y - start.y + y);
  return row;
}

bool WriteQuilt(const std::string& path) {
  QuiltManager quilt;
  quilt.SetName("Sample Quilt");
  PatternManager scallop;
  samples::Generate(scallop, kPantographEffect);
  std::vector<PatternManagerPtr> rows;
  for (int j = 0; j < kRows; ++j) rows.push_back(Row(scallop, (kRows - 1 - j) * kRowPitch));
  quilt.Add(Block(rows));
  for (const PatternManagerPtr& row : rows) quilt.Add(row);
  // Row by row from the top; the needle jumps from one row's end to the next one's start.
  SequenceManager& order = *quilt.seqmgr;
  for (size_t j = 0; j < rows.size(); ++j) {
    order.SetCurIName(rows[j]->GetIName());
    order.SetCurTrans(j == 0 ? TransitionType::Continuous : TransitionType::JumpStitch);
    order.CommitCur();
  }
  return WriteNew(quilt, path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s ROOT\n", argv[0]);
    return 2;
  }
  const std::string userdata = std::string(argv[1]) + "/userdata/";
  bool written = true;
  for (const Sample& sample : kPatterns) {
    PatternManager pattern;
    samples::Generate(pattern, sample.effect);
    written = WriteNew(pattern, userdata + sample.file) && written;
  }
  written = WriteQuilt(userdata + kQuiltFile) && written;
  return written ? 0 : 1;
}

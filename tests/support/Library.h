#pragma once
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// Library files written by the program's own writers, for the library
// browser's tests and benchmarks. Paths are relative to the working folder
// (the program root under GuiRoot); missing folders are made.

// The library's folders.
const std::string kPatterns = "userdata/patterns/";
const std::string kBlocks = "userdata/blocks/";
const std::string kQuilts = "userdata/quilts/";
const std::string kWip = "userdata/quilts/Work In Progress/";
const std::string kBackups = "userdata/quilts/Work In Progress Backup/";

// A pattern of `points` points zig-zagging over `size` inches, with its
// comment when one is given.
void WritePatternFile(const std::string& path, int points = 5, float size = 2, const std::string& comment = "");
// A pattern of one stitch line through the points given.
void WritePatternPoints(const std::string& path, const std::vector<std::pair<float, float>>& points);
// A block: a closed square of side `size`.
void WriteBlockFile(const std::string& path, float size = 4);
// A quilt named `name` holding one square pattern.
void WriteQuiltFile(const std::string& path, const std::string& name);

std::string ReadWholeFile(const std::string& path);

// Stands in for the machine's free memory and free disk space (megabytes)
// while it lives, and counts how often each was asked.
class SystemFigures {
 public:
  SystemFigures(int freememmegs = 1000, int freediskmegs = 100000);
  ~SystemFigures();
  SystemFigures(const SystemFigures&) = delete;
  SystemFigures& operator=(const SystemFigures&) = delete;

  int freemem;
  int freedisk;
  int memqueries = 0;
  int diskqueries = 0;
};

}  // namespace testsupport

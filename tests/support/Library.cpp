/*
 * Writes library files through the program's own pattern, block and quilt managers, and reads
 * files back whole. Each writer fills a manager, then hands it to Write, which makes the missing
 * parent folders and throws when the manager's WriteFile reports failure. SystemFigures points two
 * DideveRid hooks at lambdas that return its fields and count each call, and clears the hooks when
 * it goes.
 */
#include "Library.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/DideveRid.h"
#include "model/PatternManager.h"
#include "model/QuiltManager.h"

namespace testsupport {

namespace {

void MakeParent(const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A bare file name has no parent part, so nothing is made for it.
  if (!parent.empty()) std::filesystem::create_directories(parent);
}

template <class Manager>
void Write(Manager& object, const std::string& path) {
  MakeParent(path);
  if (object.WriteFile(path) != 0) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void WritePatternFile(const std::string& path, int points, float size, const std::string& comment) {
  PatternManager pattern;
  pattern.AddNewPointList();
  // The x values spread evenly from 0 to size and y alternates 0 and size/4; for points=5, size=2:
  // x 0, 0.5, 1, 1.5, 2 and y 0, 0.5, 0, 0.5, 0. The max keeps points=1 from dividing by zero.
  for (int i = 0; i < points; ++i) pattern.AddPoint(size * i / std::max(1, points - 1), (i % 2) * size / 4);
  pattern.comment = comment;
  Write(pattern, path);
}

void WritePatternPoints(const std::string& path, const std::vector<std::pair<float, float>>& points) {
  PatternManager pattern;
  pattern.AddNewPointList();
  for (const auto& p : points) pattern.AddPoint(p.first, p.second);
  Write(pattern, path);
}

void WriteBlockFile(const std::string& path, float size) {
  BlockManager block;
  block.AddNewPointList();
  // The fifth point repeats the first, which closes the square.
  for (entities::Point p : {entities::Point(0, 0), entities::Point(size, 0), entities::Point(size, size),
                            entities::Point(0, size), entities::Point(0, 0)})
    block.AddPoint(p);
  Write(block, path);
}

void WriteQuiltFile(const std::string& path, const std::string& name) {
  QuiltManager quilt;
  quilt.SetName(name);
  PatternManagerPtr pattern(new PatternManager);
  pattern->AddNewPointList();
  for (entities::Point p : {entities::Point(0, 0), entities::Point(2, 0), entities::Point(2, 2)}) pattern->AddPoint(p);
  quilt.Add(pattern);
  Write(quilt, path);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

SystemFigures::SystemFigures(int freememmegs, int freediskmegs) : freemem(freememmegs), freedisk(freediskmegs) {
  // The lambdas capture this, so the object must outlive every call through the hooks; copying is
  // deleted for the same reason.
  DideveRid::freememstandin = [this] {
    ++memqueries;
    return freemem;
  };
  DideveRid::freespaceprobe = [this] {
    ++diskqueries;
    return freedisk;
  };
}

SystemFigures::~SystemFigures() {
  DideveRid::freememstandin = nullptr;
  DideveRid::freespaceprobe = nullptr;
}

}  // namespace testsupport

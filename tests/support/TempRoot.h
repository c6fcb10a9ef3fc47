#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace testsupport {

// The project's source tree, for delivered data files (data/...).
inline std::string SourceDir() {
  std::string here = __FILE__;
  return here.substr(0, here.rfind("tests/support/"));
}

// A throw-away program root: a fresh folder under /tmp with conf/ made,
// entered in MARLO_ROOT for the lifetime of the object and removed after.
class TempRoot {
 public:
  TempRoot() {
    char pattern[] = "/tmp/marlo-root-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    root = std::string(pattern) + "/";
    std::filesystem::create_directories(root + "conf");
    const char* old = getenv("MARLO_ROOT");
    hadold = old != nullptr;
    if (hadold) oldroot = old;
    setenv("MARLO_ROOT", root.c_str(), 1);
  }
  ~TempRoot() {
    if (hadold)
      setenv("MARLO_ROOT", oldroot.c_str(), 1);
    else
      unsetenv("MARLO_ROOT");
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  TempRoot(const TempRoot&) = delete;
  TempRoot& operator=(const TempRoot&) = delete;

  // `relative` below the root.
  std::string Path(const std::string& relative) const { return root + relative; }
  bool Exists(const std::string& relative) const {
    return std::filesystem::exists(Path(relative));
  }
  void Write(const std::string& relative, const std::string& content) const {
    std::filesystem::create_directories(std::filesystem::path(Path(relative)).parent_path());
    std::ofstream(Path(relative), std::ios::binary) << content;
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(Path(relative), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }
  // A file of the source tree (`source` relative to it) copied to `relative`.
  void CopyFromSource(const std::string& source, const std::string& relative) const {
    std::ifstream in(SourceDir() + source, std::ios::binary);
    if (!in) throw std::runtime_error("missing source file " + source);
    std::ostringstream content;
    content << in.rdbuf();
    Write(relative, content.str());
  }

 private:
  std::string root;
  std::string oldroot;
  bool hadold = false;
};

}  // namespace testsupport

#pragma once
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace testsupport {

// The project's source tree, for delivered data files (data/...). Taken from
// the build's definition: a compiler cache may hand out relative __FILE__s.
inline std::string SourceDir() { return MARLO_SOURCE_DIR "/"; }

// Sets (or removes) an environment variable while it lives, then puts back
// what was there before (or nothing).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name(name) {
    const char* old = getenv(name);
    hadold = old != nullptr;
    if (hadold) oldvalue = old;
    setenv(name, value.c_str(), 1);
  }
  // Removes the variable while it lives.
  explicit ScopedEnv(const char* name) : ScopedEnv(name, "") { unsetenv(name); }
  ~ScopedEnv() {
    if (hadold)
      setenv(name, oldvalue.c_str(), 1);
    else
      unsetenv(name);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name;
  std::string oldvalue;
  bool hadold = false;
};

// A fresh folder /tmp/<prefix>-XXXXXX, removed with all it holds when the
// object goes.
class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix) : path(MakeFolder(prefix)) {}
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string path;  // without a final "/"

 private:
  static std::string MakeFolder(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    if (!mkdtemp(&pattern[0])) throw std::runtime_error("mkdtemp failed");
    return pattern;
  }
};

// A throw-away program root: a fresh folder under /tmp with conf/ made,
// entered in MARLO_ROOT for the lifetime of the object and removed after.
class TempRoot {
 public:
  TempRoot() : folder("marlo-root"), root(folder.path + "/"), env("MARLO_ROOT", root) {
    std::filesystem::create_directories(root + "conf");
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
  TempFolder folder;
  std::string root;
  ScopedEnv env;
};

// An empty folder that stands for the machine's /sys, /proc, /etc and /dev
// (MARLO_SYSROOT) while it lives: no board, no battery, no adapter.
class TempSysRoot : public TempFolder {
 public:
  TempSysRoot() : TempFolder("marlo-sys"), env("MARLO_SYSROOT", path) {}

  // `absolute` is the machine's path, e.g. "/etc/vl/hwver".
  void Write(const std::string& absolute, const std::string& content) const {
    std::filesystem::create_directories(std::filesystem::path(path + absolute).parent_path());
    std::ofstream(path + absolute, std::ios::binary) << content;
  }

 private:
  ScopedEnv env;
};

}  // namespace testsupport

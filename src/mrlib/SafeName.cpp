#include "mrlib/SafeName.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace mrlib {

namespace {

bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

std::filesystem::path Resolved(const std::string& path) {
  std::error_code error;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(path), error);
  if (error) return std::filesystem::path();
  return resolved.lexically_normal();
}

}  // namespace

std::string SafeName(const std::string& name) {
  if (name.empty() || name.size() > kMaxSafeNameLength) return "";
  if (name.find_first_not_of(' ') == std::string::npos) return "";
  if (name[0] == '.' || name.find('/') != std::string::npos) return "";
  if (std::any_of(name.begin(), name.end(), IsControl)) return "";
  return name;
}

bool IsInsideFolder(const std::string& path, const std::string& folder) {
  const std::filesystem::path inner = Resolved(path);
  std::filesystem::path outer = Resolved(folder);
  if (inner.empty() || outer.empty()) return false;
  if (!outer.has_filename()) outer = outer.parent_path();  // a trailing "/"
  const std::filesystem::path relative = inner.lexically_relative(outer);
  return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

}  // namespace mrlib

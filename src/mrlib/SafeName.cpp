/*
 * Cleans name text into a single file-name component, and joins it to a folder only when the
 * result stays below that folder. Cleaning drops control bytes and leading dots, turns slashes
 * into dashes and cuts overlong names at a UTF-8 boundary. The folder test compares components
 * after resolving "." and "..", so pathinside returns "" instead of an outside path.
 */
#include "mrlib/SafeName.h"

#include <vector>

namespace mrlib {

namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

bool IsUtf8Continuation(unsigned char c) { return (c & 0xc0) == 0x80; }

// The components of a path with "." dropped and ".." taking one back; a
// ".." above the start is kept, so it can never match a folder's components.
std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    // "a/../../b" resolves to [.., b]: the second ".." finds nothing to take back and stays.
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..")
        parts.pop_back();
      else
        parts.push_back(part);
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  return parts;
}

// folder + "/" + file, or "" for no file or a path leaving the folder.
std::string JoinInside(const std::string& folder, const std::string& file) {
  if (file.empty()) return "";
  std::string path = folder;
  if (path.empty() || path.back() != '/') path += '/';
  path += file;
  return liesinside(path, folder) ? path : "";
}

}  // namespace

const char kFallbackFileName[] = "Unnamed";

std::string safefilename(const std::string& name) {
  std::string safe;
  for (unsigned char c : name) {
    if (IsControl(c)) continue;
    // Dots are dropped only while nothing has been kept, so "..x" becomes "x" but "a.b" is
    // untouched.
    if (safe.empty() && c == '.') continue;
    safe += c == '/' ? '-' : char(c);
  }
  if (safe.size() > kMaxSafeNameBytes) {
    size_t cut = kMaxSafeNameBytes;
    while (cut > 0 && IsUtf8Continuation(static_cast<unsigned char>(safe[cut]))) --cut;
    safe.resize(cut);
  }
  return safe;
}

bool liesinside(const std::string& path, const std::string& folder) {
  if (path.empty() || folder.empty() || (path[0] == '/') != (folder[0] == '/')) return false;
  const std::vector<std::string> inner = Components(path);
  const std::vector<std::string> outer = Components(folder);
  // The folder itself is not inside: "/a/b/.." against "/a" gives one component each and fails.
  if (inner.size() <= outer.size()) return false;
  for (size_t i = 0; i < outer.size(); ++i)
    if (inner[i] != outer[i]) return false;
  return true;
}

bool storableasname(const std::string& name) {
  // An empty or all-space name fails the middle test, and any name that safefilename would alter
  // fails the last.
  return name.size() <= kMaxTypedNameBytes && name.find_first_not_of(' ') != std::string::npos &&
         safefilename(name) == name;
}

std::string safefilename(const std::string& name, const std::string& extension) {
  const std::string safe = safefilename(name);
  // A name cleaned to nothing, such as "...", becomes "Unnamed" plus the extension.
  return (safe.empty() ? std::string(kFallbackFileName) : safe) + extension;
}

std::string pathinside(const std::string& folder, const std::string& name) {
  return JoinInside(folder, safefilename(name));
}

std::string pathinside(const std::string& folder, const std::string& name, const std::string& extension) {
  return JoinInside(folder, safefilename(name, extension));
}

}  // namespace mrlib

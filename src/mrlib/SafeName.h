#pragma once
// Names typed by the operator or taken from files (quilt, pattern, block and
// catalog names) become file or folder names only through SafeName, and the
// caller then checks with IsInsideFolder that the path it built stays in its
// catalog. Together they keep a name from reaching another folder ("..",
// "a/b"), hiding itself (".name") or carrying bytes a file name should not.
//
//   const std::string name = mrlib::SafeName(typed);
//   if (name.empty()) { refuse; }
//   const std::string path = folder + name + ".vlp";
//   if (!mrlib::IsInsideFolder(path, folder)) { refuse; }

#include <cstddef>
#include <string>

namespace mrlib {

// The longest name accepted, in bytes.
const size_t kMaxSafeNameLength = 100;

// The name unchanged when it can be a file or folder name; "" when it is
// refused: empty or only blanks, beginning with ".", holding "/" or a control
// character, or longer than kMaxSafeNameLength.
std::string SafeName(const std::string& name);

// True when `path` lies below `folder` (not the folder itself), judged on the
// paths with "." and ".." resolved and with the links of their existing parts
// followed.
bool IsInsideFolder(const std::string& path, const std::string& folder);

}  // namespace mrlib

#pragma once
// Names typed by the operator or taken from files (quilt, pattern, block and
// catalog names, names inside foreign files and archives) become file or
// folder names only through these functions, so no such name can reach
// another folder, hide itself or carry bytes a terminal or a log would act on.
//
//   const std::string file = mrlib::pathinside(catalogfolder, name, ".vlq");
//   if (file.empty()) refuse;

#include <string>

namespace mrlib {

// Longest file name made from a name, in bytes: room is left below the file
// system's 255 for a date stamp, an extension and a temporary-file suffix.
const size_t kMaxSafeNameBytes = 200;

// The name as a single file or folder name: "/" becomes "-", control
// characters are dropped, leading dots are dropped (no hidden names, no "."
// or ".."), and it is cut to kMaxSafeNameBytes without splitting a UTF-8
// character. "" when nothing is left: the caller refuses the name.
std::string safefilename(const std::string& name);

// The file name of a name that has nothing left once made safe.
extern const char kFallbackFileName[];

// safefilename(name), or kFallbackFileName when nothing is left, followed by
// `extension` (".vlq"): the extension goes on after the name is made safe,
// so that neither the dropping of leading dots nor the cut can take it.
std::string safefilename(const std::string& name, const std::string& extension);

// Longest name the operator may type for a catalog, quilt, pattern or block.
const size_t kMaxTypedNameBytes = 100;

// True when a typed name can become a file or folder name exactly as typed:
// not blank, at most kMaxTypedNameBytes, and one that safefilename leaves as
// it is (no "/", no leading ".", no control characters).
bool storableasname(const std::string& name);

// True when `path` lies strictly inside `folder`, judged on the written
// paths with "." and ".." components resolved (links are not followed).
bool liesinside(const std::string& path, const std::string& folder);

// folder + "/" + safefilename(name), or "" when the name is refused or the
// result would not lie inside the folder.
std::string pathinside(const std::string& folder, const std::string& name);
// folder + "/" + safefilename(name, extension), or "" when the result would
// not lie inside the folder.
std::string pathinside(const std::string& folder, const std::string& name, const std::string& extension);

}  // namespace mrlib

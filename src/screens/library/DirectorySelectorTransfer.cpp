// Moving or copying every file of one catalog into another.

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "mrlib/SafeName.h"
#include "mrlib/filesystem.h"
#include "mrlib/safefile.h"
#include "screens/library/DirectorySelector.h"

namespace fs = mrlib::filesystem;

namespace {

// Compares device and inode, so two spellings of one folder match; false when either path cannot
// be stat'ed.
bool SameFolder(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool ReadWhole(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  bytes = content.str();
  // A source that could not be opened leaves the stream failed without reaching end of file, which
  // gives false.
  return in.good() || in.eof();
}

// The destination is written beside itself under a temporary name, checked
// and renamed into place, then compared with the source: only a copy that
// passed all of that lets a move delete its source.
bool CopyChecked(const std::string& from, const std::string& to) {
  printf("fs::copy_file(%s, %s)\n", from.c_str(), to.c_str());
  std::string bytes;
  if (!ReadWhole(from, bytes)) {
    printf("Unable to open file '%s' for copy source\n", from.c_str());
    return false;
  }
  if (mrlib::writefilesafely(to, bytes) != 0) {
    printf("Unable to write file '%s' for copy destination\n", to.c_str());
    return false;
  }
  // Only a destination whose contents compare equal to the source counts as copied.
  return fs::compare_files(from, to) == 0;
}

std::string WithoutExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  // Cuts at the last dot: "a.b.vlp" gives "a.b". A name with a leading dot only, or with no dot,
  // is kept whole, and Extension then gives "".
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

std::string Extension(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

}  // namespace

void DirectorySelector::TransferCatalog(const std::string& savemode, const std::string& catalog) {
  const bool blocks = savemode == "batchblockmove" || savemode == "batchblockcopy";
  const bool move = savemode == "batchmove" || savemode == "batchblockmove";
  const std::string library = LibraryFolder(savemode);
  const std::string sourcecatalog = Glob::ifmgr->GetAll("sourcedir");
  const std::string from = mrlib::pathinside(library, sourcecatalog);
  // The catalog comes from the list or from DirectoryCreator, so it is appended directly to the
  // library folder.
  const std::string to = library + catalog;
  printf("fromdir: %s  todir: %s\n", from.c_str(), to.c_str());

  std::vector<std::string> failed;
  // A missing source catalog is reported as the only failure.
  if (from.empty() || !fs::is_directory(from)) {
    printf("DirectorySelector::SelectClick() no source catalog '%s'\n", sourcecatalog.c_str());
    failed.push_back(sourcecatalog);
  } else if (SameFolder(from, to)) {
    printf("DirectorySelector::SelectClick() '%s' is its own destination, nothing to do\n", to.c_str());
  } else {
    const bool searchresults = sourcecatalog == "Search Results";
    Glob::ifmgr->ShowProgress("Moving files...", 250, -1, "Cancel", true);
    for (const std::string& entry : fs::listdir(from + "/", true, false)) {
      if (Glob::ifmgr->progactive) Glob::ifmgr->UpdateProgressImpl();
      const std::string name = fs::leaf(entry);
      if (name.empty() || name[0] == '.' || !fs::is_regular_file(entry)) continue;
      // From search results, "Star @ Favorites.vlp" is stored as "Star.vlp" in the destination.
      const std::string stem = searchresults ? SearchResultName(WithoutExtension(name)) : WithoutExtension(name);
      const std::string destination = mrlib::pathinside(to, stem, Extension(name));
      if (destination.empty()) {
        failed.push_back(name);
        continue;
      }
      if (fs::exists(destination)) {
        gui::widgets::MessageBox box(blocks ? "MBBlockOverwrite" : "MBWantOverwrite", true);
        // Declining an overwrite skips that file without counting it as a failure.
        if (box.Popup("Do you want to overwrite", stem + "?", "Yes", "No", "") == "No") continue;
      }
      if (!CopyChecked(entry, destination)) {
        failed.push_back(name);
        continue;
      }
      // The source is removed only after a verified copy.
      if (move) fs::remove(entry);
    }
    Glob::ifmgr->HideProgress(false);
  }

  if (!failed.empty()) {
    gui::widgets::MessageBox box("MBTransferFailed", true);
    // Three failures in a move read "Not moved: <first name> and 2 more".
    const std::string more = failed.size() > 1 ? " and " + std::to_string(failed.size() - 1) + " more" : "";
    box.Popup(std::string(move ? "Not moved: " : "Not copied: ") + failed.front() + more,
              "The files were left where they were.", "OK", "", "");
  }
  // Both context values are dropped on every path, and the selector is shown again with this
  // visit's arguments.
  Glob::ifmgr->RemoveAll("sourcedir");
  Glob::ifmgr->RemoveAll("savemode");
  Glob::ifmgr->ShowScreen("Selector", screenargs);
}

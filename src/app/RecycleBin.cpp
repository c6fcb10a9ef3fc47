/*
 * Moves a deleted pattern, block or quilt file into the Recycle Bin folder of its library under
 * the program root, then trims that folder. BinOf gives each bin its folder, its extension and how
 * many files it holds. MoveToRecycleBin picks the first free name in the folder, renames the file
 * to it and calls CleanRecycleBin. CleanRecycleBin lists the folder by modification time and
 * removes entries beyond that count.
 */
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "mrlib/filesystem.h"
#include "mrlib/mrlib.h"
#include "mrlib/paths.h"

namespace fs = mrlib::filesystem;

namespace {

struct Bin {
  std::string folder;
  const char* extension;
  size_t numtokeep;
};

// Pattern and Block hold 200 files each; every other value, Quilt included, maps to the quilts
// folder with 20.
Bin BinOf(RecycleBinType::RecycleBinType rbt) {
  const std::string userdata = mrlib::ProgramRoot() + "userdata/";
  switch (rbt) {
    case RecycleBinType::Pattern:
      return {userdata + "patterns/Recycle Bin/", ".vlp", 200};
    case RecycleBinType::Block:
      return {userdata + "blocks/Recycle Bin/", ".vlb", 200};
    default:
      return {userdata + "quilts/Recycle Bin/", ".vlq", 20};
  }
}

// Marks an autosaved work-in-progress quilt at the end of its stem.
const std::string kProgressSuffixEnd = "PROGRESS)";
const size_t kProgressSuffixLength = 14;
const int kNameAttempts = 1000;


}  // namespace

void DideveRid::MoveToRecycleBin(std::string filename, RecycleBinType::RecycleBinType rbt) {
  printf("App::MoveToRecycleBin(%s)\n", filename.c_str());
  const Bin bin = BinOf(rbt);
  if (filename.size() <= 4) {
    printf("App::MoveToRecycleBin() filename is less then 4 in length, shouldn't happen, can't "
           "move to recycle bin\n");
    return;
  }
  // The last four characters are taken as the extension and dropped; the bin's own extension is
  // added back below.
  std::string stem = filename.substr(0, filename.size() - 4);
  // For such a stem the last 14 characters go, so the name in the bin carries no such suffix.
  if (mrlib::endswith(stem, kProgressSuffixEnd)) stem.resize(stem.size() - kProgressSuffixLength);
  const std::string leaf = fs::leaf(stem);

  std::string target;
  // Names are tried as leaf, leaf.1 and so on up to leaf.999, e.g. "Star.vlp", then "Star.1.vlp",
  // until one does not exist.
  for (int i = 0; i < kNameAttempts && target.empty(); ++i) {
    std::string candidate =
        bin.folder + leaf + (i > 0 ? "." + std::to_string(i) : std::string()) + bin.extension;
    if (!fs::exists(candidate)) target = candidate;
  }
  if (target.empty()) {
    printf("App::MoveToRecycleBin() Unable to find a name that doesn't exist, went to i==1000, "
           "this shouldn't be possible.\n");
    return;
  }
  fs::create_missing_directory(bin.folder);
  fs::rename(filename, target);
  CleanRecycleBin(rbt);
}

void DideveRid::CleanRecycleBin(RecycleBinType::RecycleBinType rbt) {
  const Bin bin = BinOf(rbt);
  fs::create_missing_directory(bin.folder);
  if (!fs::is_directory(bin.folder)) {
    printf("DideveRid::CleanRecycleBin() '%s' is not a directory.\n", bin.folder.c_str());
    return;
  }
  struct Entry {
    time_t time;
    std::string path;
  };
  std::vector<Entry> filetime;
  for (const std::string& path : fs::listdir(bin.folder, true, false)) {
    struct stat st;
    // A file that stat cannot read gets time 0 and so sorts last.
    filetime.push_back({stat(path.c_str(), &st) == 0 ? st.st_mtime : 0, path});
  }
  // Newest first; equal times keep their listing order.
  std::stable_sort(filetime.begin(), filetime.end(),
                   [](const Entry& a, const Entry& b) { return a.time > b.time; });
  if (!filetime.empty()) {
    printf("filetime[0]: %s\n", filetime.front().path.c_str());
    printf("filetime.back: %s\n", filetime.back().path.c_str());
  }
  // The bin keeps the files last saved longest ago.
  for (size_t i = 0; filetime.size() - i > bin.numtokeep; ++i) fs::remove(filetime[i].path);
}

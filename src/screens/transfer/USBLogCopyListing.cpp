// The library listing files and the library archives.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include <cstdint>
#include <cstdio>

#include "mrlib/filesystem.h"
#include "mrlib/mrlib.h"
#include "mrlib/paths.h"
#include "screens/transfer/USBLogCopy.h"

namespace fs = mrlib::filesystem;

namespace libraryexport {

const Library kLibraries[3] = {{"patterns", "PatternLibrary.txt", "PATTERN LIBRARY\n"},
                               {"blocks", "BlockLibrary.txt", "BLOCK LIBRARY\n"},
                               {"quilts", "QuiltLibrary.txt", "QUILT LIBRARY\n"}};

namespace {

const double kMegabyte = 1048576.0;

std::string Megabytes(const char* format, int32_t bytes) {
  char line[100];
  snprintf(line, sizeof line, format, bytes / kMegabyte);
  return line;
}

// The visible sub-folders of the library, sorted.
std::vector<std::string> Catalogs(const std::string& libraryfolder) {
  std::vector<std::string> catalogs;
  for (const std::string& entry : fs::listdir(libraryfolder, true, false)) {
    const std::string name = fs::leaf(entry);
    if (fs::is_directory(entry) && !name.empty() && name[0] != '.') catalogs.push_back(name);
  }
  mrlib::dirsort(catalogs);
  return catalogs;
}

struct Entry {
  std::string name;
  int32_t size;  // as the file-size query gives it: -1 gone, -2 unreadable
};

// Every entry of the folder but "." and ".." with its size, sorted; false
// when the folder cannot be opened. Sizes are read relative to the open
// folder: one call per entry, which keeps large libraries quick.
bool Entries(const std::string& folder, std::vector<Entry>* entries) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  mrlib::dirsort(names);
  for (const std::string& name : names) {
    struct stat st;
    int32_t size = -1;
    if (fstatat(dirfd(dir), name.c_str(), &st, 0) == 0)
      size = static_cast<int32_t>(st.st_size);
    else if (errno != ENOENT)
      size = -2;
    entries->push_back({name, size});
  }
  closedir(dir);
  return true;
}

}  // namespace

std::string Listing(const std::string& libraryfolder, const std::string& heading) {
  std::string text = heading;
  const std::vector<std::string> catalogs = Catalogs(libraryfolder);
  if (catalogs.empty()) text += "No catalogs found\n\n";
  // The sizes add up as the signed 32-bit numbers the listing has always shown.
  int32_t librarytotal = 0;
  for (const std::string& catalog : catalogs) {
    text += "\n" + catalog + "\n";
    std::vector<Entry> entries;
    if (!Entries(libraryfolder + "/" + catalog, &entries)) continue;
    int32_t catalogtotal = 0;
    for (const Entry& entry : entries) {
      catalogtotal = static_cast<int32_t>(uint32_t(catalogtotal) + uint32_t(entry.size));
      librarytotal = static_cast<int32_t>(uint32_t(librarytotal) + uint32_t(entry.size));
      text.append("  ").append(entry.name).append("  [").append(std::to_string(entry.size)).append(" bytes]\n");
    }
    text += Megabytes("CATALOG SIZE: %.3f Megabytes\n", catalogtotal);
  }
  return text + Megabytes("\nLIBRARY SIZE: %.3f Megabytes\n", librarytotal);
}

std::vector<std::string> ArchiveCommand(const std::string& folder, const std::string& archive) {
  return {"/bin/tar", "-czv", "--exclude=*Search Results*", "-f", archive,
          "-C", mrlib::ProgramRoot(), "userdata/" + folder + "/"};
}

}  // namespace libraryexport

// The library listing files and the library archives.
#include <dirent.h>

#include <cstdint>
#include <cstdio>

#include "mrlib/filesystem.h"
#include "mrlib/mrlib.h"
#include "mrlib/paths.h"
#include "screens/USBLogCopy.h"

namespace fs = mrlib::filesystem;

namespace libraryexport {

// One entry per library: its folder name, the text file its listing goes to, and the heading that
// opens that listing.
const Library kLibraries[3] = {{"patterns", "PatternLibrary.txt", "PATTERN LIBRARY\n"},
                               {"blocks", "BlockLibrary.txt", "BLOCK LIBRARY\n"},
                               {"quilts", "QuiltLibrary.txt", "QUILT LIBRARY\n"}};

namespace {

// This is 2^20 bytes, so 1572864 bytes prints as 1.500.
const double kMegabyte = 1048576.0;

std::string Format(const char* format, const std::string& text, long long value) {
  // snprintf cuts any output longer than the buffer rather than writing past it.
  char line[4200];
  snprintf(line, sizeof line, format, text.c_str(), value);
  return line;
}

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

// Every entry of the folder but "." and ".."; false when it cannot be opened.
bool Entries(const std::string& folder, std::vector<std::string>* names) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return false;
  // readdir returns entries in no set order, hence the sort. Files and sub-folders alike are kept.
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names->push_back(name);
  }
  closedir(dir);
  mrlib::dirsort(*names);
  return true;
}

}  // namespace

std::string Listing(const std::string& libraryfolder, const std::string& heading) {
  std::string text = heading;
  const std::vector<std::string> catalogs = Catalogs(libraryfolder);
  // With no catalogs the listing still ends with a library size of 0.000.
  if (catalogs.empty()) text += "No catalogs found\n\n";
  // The sizes add up as the signed 32-bit numbers the listing has always shown.
  int32_t librarytotal = 0;
  for (const std::string& catalog : catalogs) {
    text += "\n" + catalog + "\n";
    const std::string folder = libraryfolder + "/" + catalog;
    std::vector<std::string> names;
    // A catalog folder that cannot be opened keeps its heading but gets no file lines and no
    // catalog size.
    if (!Entries(folder, &names)) continue;
    int32_t catalogtotal = 0;
    for (const std::string& name : names) {
      const int32_t size = static_cast<int32_t>(fs::file_size(folder + "/" + name));
      // Adding as unsigned wraps without undefined behaviour, so a total past 2147483647 bytes
      // shows as a negative number.
      catalogtotal = static_cast<int32_t>(uint32_t(catalogtotal) + uint32_t(size));
      librarytotal = static_cast<int32_t>(uint32_t(librarytotal) + uint32_t(size));
      text += Format("  %s  [%lld bytes]\n", name, size);
    }
    text += Megabytes("CATALOG SIZE: %.3f Megabytes\n", catalogtotal);
  }
  return text + Megabytes("\nLIBRARY SIZE: %.3f Megabytes\n", librarytotal);
}

// Returns the tar argument list only; the caller runs it. The -C option makes every path in the
// archive begin at userdata/, and any path containing Search Results is left out.
std::vector<std::string> ArchiveCommand(const std::string& folder, const std::string& archive) {
  return {"/bin/tar", "-czv", "--exclude=*Search Results*", "-f", archive,
          "-C", mrlib::ProgramRoot(), "userdata/" + folder + "/"};
}

}  // namespace libraryexport

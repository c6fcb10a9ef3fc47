/*
 * Imports pattern, block and quilt files from the USB drive into the per-kind "downloads"
 * catalogs. DoWork walks the three folder descriptions in order, and ImportFolder lists each drive
 * folder, checks free space every kEntriesPerSpaceCheck entries and creates the catalog when it is
 * missing. Pattern files are either loaded, thinned and rewritten, or converted from a foreign
 * format; block and quilt files pass a header check and are copied byte for byte. Every write goes
 * through Install, which sets `loaded` on success, so DoWork's closing message reports whether
 * anything arrived. Running out of space stops the whole run, not just the folder.
 */
#include "screens/transfer/USBLoad.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/DideveRid.h"
#include "model/ForeignPatterns.h"
#include "model/PatternManager.h"
#include "model/QuiltManager.h"
#include "mrlib/filesystem.h"
#include "mrlib/mrlib.h"
#include "mrlib/paths.h"
#include "mrlib/SafeName.h"
#include "mrlib/process.h"

namespace fs = mrlib::filesystem;

// One folder of the drive and where its files go, with the texts that name
// its kind.
struct USBLoad::DriveFolder {
  // Patterns takes the load-or-convert path; Blocks and Quilts are copied as they are.
  enum Kind { Patterns, Blocks, Quilts };
  Kind kind;
  const char* folder;  // on the drive and under userdata/
  // The line shown when the drive has no such folder.
  const char* missing;
  // The line shown while the catalog folder is created.
  const char* creating;
  // The line shown for each file when the catalog path exists but is not a folder.
  const char* invalid;
  const char* label;  // "Pattern", "Block", "Quilt"
  const char* ext1;   // blocks and quilts: the extensions taken, exact case
  // Empty for patterns, whose extensions ImportPatternFile checks instead.
  const char* ext2;
};

namespace {

// For "patterns" this is the program root followed by "userdata/patterns/downloads".
std::string DownloadsCatalog(const std::string& folder) {
  return mrlib::ProgramRoot() + "userdata/" + folder + "/downloads";
}

bool StartsWithDot(const std::string& name) { return !name.empty() && name[0] == '.'; }

// Drops the last four characters, so "rose.dxf" gives "rose"; ImportFolder passes only names of
// five or more characters, so at least one remains.
std::string WithoutThreeLetterExtension(const std::string& name) { return name.substr(0, name.size() - 4); }

// Syncs, then true while the disk has room for more.
bool EnoughSpace() {
  // Syncs first so that files just written count against free space; a failed sync is only logged
  // and the check still runs.
  if (mrlib::runprocess({"/bin/sync"}).status != 0) printf("Error running /bin/sync\n");
  return DideveRid::FreeHDSpaceMegs() >= USBLoad::kMinFreeMegs;
}

}  // namespace

USBLoad::USBLoad() : UsbTransferScreen("USBLoad", Window, "Load Patterns/Blocks/Quilts from USB Drive") {}

void USBLoad::DoWork() {
  // Table order sets the import order: patterns, then blocks, then quilts.
  static const DriveFolder kFolders[] = {
      {DriveFolder::Patterns, "patterns", "Unable to open the patterns directory, trying blocks...",
       "Creating Patterns Destination Directory...", "Patterns Destination Directory is invalid.", "Pattern", "",
       ""},
      {DriveFolder::Blocks, "blocks", "Unable to open the blocks directory, trying quilts...",
       "Creating Blocks Destination Directory...", "Block Destination Directory is invalid.", "Block", ".vlb",
       ".mrb"},
      {DriveFolder::Quilts, "quilts", "Unable to open the quilts directory.",
       "Creating Quilts Destination Directory...", "Quilt Destination Directory is invalid.", "Quilt", ".vlq",
       ".mrq"},
  };
  // Only a shortage of space returns false; a missing folder returns true so the next kind is
  // still tried.
  for (const DriveFolder& folder : kFolders)
    if (!ImportFolder(folder)) break;

  // The drive is unmounted next, whether or not anything was loaded.
  usbloadmode = Unmount;
  if (loaded) {
    AddLine("File Transfer(s) complete.");
    SetInstructions("Pattern Transfer is complete, please wait...", true);
  } else {
    AddLine("No patterns or quilts were loaded...");
    SetInstructions("Please wait...", true);
  }
}

bool USBLoad::ImportFolder(const DriveFolder& folder) {
  const std::string drivefolder = mrlib::UsbDrivePath() + "/" + folder.folder + "/";
  if (!fs::is_directory(drivefolder)) {
    AddLine(folder.missing);
    return true;
  }
  const std::string catalog = DownloadsCatalog(folder.folder);
  // k counts every entry, folders included, and the check runs before the entry is handled: with N
  // per check, at entries 0, N, 2N and so on.
  int k = 0;
  for (const std::string& entry : fs::listdir(drivefolder, true, false)) {
    if (k++ % kEntriesPerSpaceCheck == 0 && !EnoughSpace()) {
      AddLine("You have run out of hard drive space.");
      AddLine("Please run Library Optimizer and reload.");
      return false;
    }
    if (fs::is_directory(entry)) continue;
    // The catalog is created lazily, only once a file is met, and it is re-checked for each file.
    if (!fs::exists(catalog)) {
      AddLine(folder.creating);
      fs::create_directory(catalog);
    }
    if (!fs::is_directory(catalog)) {
      AddLine(folder.invalid);
      continue;
    }
    const std::string name = fs::leaf(entry);
    // Names under five characters cannot hold a stem plus a four-character extension and are
    // skipped without a line.
    if (name.size() < 5) continue;
    // Entries that are neither folders nor plain files go to the console only, not to the transfer
    // log.
    if (!fs::is_regular_file(entry)) {
      printf("USBLoad: '%s' is not a plain file, passed over\n", entry.c_str());
      continue;
    }
    if (folder.kind == DriveFolder::Patterns)
      ImportPatternFile(entry, name, catalog);
    else
      ImportLibraryFile(folder, entry, name, catalog);
  }
  return true;
}

void USBLoad::ImportPatternFile(const std::string& entry, const std::string& name, const std::string& catalog) {
  // Lowercased, so ".VLP" matches here, unlike the exact-case check for blocks and quilts.
  const std::string ext = mrlib::tolower(entry.substr(entry.size() - 4));
  if (ext == ".vlp" || ext == ".mrp")
    ImportNativePattern(entry, name, catalog);
  else if (ext == ".dxf" || ext == ".rxp" || ext == ".cmd" || ext == ".ssd")
    ConvertForeignPattern(entry, name, ext, catalog);
  else
    AddLine("Invalid extension for: '" + name + "'");
}

void USBLoad::ImportNativePattern(const std::string& entry, const std::string& name, const std::string& catalog) {
  if (StartsWithDot(name)) {
    printf("Ignoring '%s' hidden file...\n", name.c_str());
    return;
  }
  const std::string failed = "Pattern: '" + name + "' appeared to have some issues, not loaded";
  PatternManager pattern;
  // Both the header read and the full load must succeed before the pattern is thinned and
  // rewritten.
  if (PointManager::ReadFileHeader(entry) < 0 || pattern.LoadFile(entry) != 0) {
    AddLine(failed);
    return;
  }
  // Thins the points with a 0.5 tolerance; the library then stores the rewritten V2 stream, not
  // the drive's file.
  pattern.OptimizePoints(0.5);
  std::ostringstream stream;
  if (pattern.WriteStreamV2(stream) != 0) {
    AddLine(failed);
    return;
  }
  const std::string bytes = stream.str();
  // pathinside gives "" for a name it will not place inside the catalog, which Install reports as
  // the save failure.
  if (!Install(mrlib::pathinside(catalog, name), bytes, "Failed to Save Pattern: " + name)) return;
  const long oldsize = fs::file_size(entry);
  const long newsize = long(bytes.size());
  char line[1100];
  // Size drop in integer percent: 1000 bytes rewritten as 601 gives 601*100/1000 = 60, so
  // "optimized by 40%"; an empty or unreadable source gives 0 instead of dividing by zero.
  snprintf(line, sizeof line, "Copying Pattern: %s, optimized by %d%%", name.c_str(),
           oldsize > 0 ? int(100 - newsize * 100 / oldsize) : 0);
  AddLine(line);
}

void USBLoad::ImportLibraryFile(const DriveFolder& folder, const std::string& entry, const std::string& name,
                                const std::string& catalog) {
  if (StartsWithDot(name)) return;
  // Exact case: ".VLB" matches neither extension of the blocks folder.
  const std::string ext = name.substr(name.size() - 4);
  if (ext != folder.ext1 && ext != folder.ext2) {
    AddLine("Invalid extension for: " + name);
    return;
  }
  // The two readers report success differently: a block header is good at any value of zero or
  // more, a quilt header only at zero.
  const bool header = folder.kind == DriveFolder::Blocks ? PointManager::ReadFileHeader(entry) >= 0
                                                         : QuiltManager::ReadFileHeader(entry) == 0;
  std::string bytes;
  if (!header || !ReadBytes(entry, &bytes)) {
    AddLine(std::string(folder.label) + ": '" + name + "' appeared to have some issues, not loaded");
    return;
  }
  if (Install(mrlib::pathinside(catalog, name), bytes, "Failed to copy " + std::string(folder.label) + ": " + name))
    AddLine("Copying " + std::string(folder.label) + ": " + name);
}

void USBLoad::ConvertForeignPattern(const std::string& entry, const std::string& name, const std::string& ext,
                                    const std::string& catalog) {
  AddLine("Auto-Converting: " + name + " to Velmora pattern format...");
  // Passes the converters' progress and error text straight into the transfer log.
  const foreignpatterns::StatusLine status = [this](const std::string& line) { AddLine(line); };
  PatternManager pattern;
  bool read = false;
  if (ext == ".dxf") {
    read = foreignpatterns::ReadDxf(entry, name, pattern, status);
  } else if (ext == ".ssd") {
    read = foreignpatterns::ReadSsd(entry, name, pattern, status);
  } else {
    // RX drawings also leave a copy named "<stem>-MOD.rxp" in the program's rxp folder; when no
    // path or file results, ReadRx gets a null FILE.
    const std::string rxpfolder = mrlib::ProgramRoot() + "rxp";
    fs::create_directory(rxpfolder);
    const std::string copypath = mrlib::pathinside(rxpfolder, WithoutThreeLetterExtension(name) + "-MOD", ".rxp");
    FILE* copy = copypath.empty() ? nullptr : fopen(copypath.c_str(), "wb");
    read = foreignpatterns::ReadRx(entry, name, copy, pattern, status);
    if (copy) fclose(copy);
  }
  // A failed conversion returns without a line of its own here.
  if (!read) return;

  // A name taken from inside the file names the file only when it is a plain
  // file name as it stands; otherwise the drive file's own name does.
  const std::string inner = pattern.GetName();
  // Inner name "Rose" saves as "Rose.vlp"; an inner name that safefilename would alter, such as
  // one holding a slash, falls back to the drive file's stem.
  const std::string stem = !inner.empty() && mrlib::safefilename(inner) == inner ? inner : WithoutThreeLetterExtension(name);
  std::ostringstream stream;
  const std::string failed = "Failed to Save newly converted pattern: " + name;
  if (pattern.WriteStreamV2(stream) != 0) {
    AddLine(failed);
    return;
  }
  if (Install(mrlib::pathinside(catalog, stem, ".vlp"), stream.str(), failed)) AddLine("Successful conversion.");
}

// The single exit for library writes: only Installed sets `loaded`, so a kept library copy or a
// failure does not count as a load.
bool USBLoad::Install(const std::string& target, const std::string& bytes, const std::string& failureline) {
  if (target.empty()) {
    AddLine(failureline);
    return false;
  }
  switch (InstallFile(target, bytes)) {
    case Installed:
      loaded = true;
      return true;
    case KeptOld:
      // KeptOld means InstallFile left the existing library file in place, so the drive's copy was
      // not taken.
      AddLine("Kept the library's own: " + fs::leaf(target));
      return false;
    case InstallFailed:
      break;
  }
  AddLine(failureline);
  return false;
}

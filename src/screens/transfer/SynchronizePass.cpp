// The library pass of the synchronisation: the steps over both sides'
// libraries, what each answer of the prompt does, and the statistics.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "mrlib/filesystem.h"
#include "mrlib/mrlib.h"
#include "mrlib/paths.h"
#include "mrlib/process.h"
#include "screens/transfer/DriveUpdate.h"
#include "screens/transfer/Synchronize.h"

namespace fs = mrlib::filesystem;
namespace stdfs = std::filesystem;
using driveupdate::RunAndWait;

namespace {

// Name of the staging folder made inside the destination's userdata folder during a one-way
// transfer; RunStep stages libraries under it and DoWork or SwapInStaged removes it at the end.
const char kStagingName[] = ".synctransfer";

// One entry per library and direction; the index into kSteps is the step number that RunStep and
// ProcessFile receive.
struct LibraryStep {
  const char* library;
  bool fromdrive;  // odd steps walk the drive and fill the controller
  // Status line written when the walked side has no folder for this library; the step is then
  // skipped, not failed.
  const char* missing;
  const char* progress;
  const char* starting;
};

// Order matters: DoWork steps through this table by 2 in one-way mode, so "VLToDORN" visits 0, 2,
// 4 and "DORNToVL" visits 1, 3, 5, while the two-way pass visits all six in turn.
const LibraryStep kSteps[] = {
    {"patterns", false, "Unable to open the VL patterns directory.", "Processing VL patterns.",
     "Processing VL patterns..."},
    {"patterns", true, "Unable to open the Dorn patterns directory.", "Processing Dorn patterns.",
     "Processing Dorn patterns..."},
    {"quilts", false, "Unable to open the VL quilts directory.", "Processing VL quilts.", "Processing VL quilts..."},
    {"quilts", true, "Unable to open the Dorn quilts directory.", "Processing Dorn quilts.",
     "Processing Dorn quilts..."},
    {"blocks", false, "Unable to open the VL blocks directory.", "Processing VL blocks.", "Processing VL blocks..."},
    {"blocks", true, "Unable to open the Dorn blocks directory.", "Processing Dorn blocks.",
     "Processing Dorn blocks..."},
};
// Index of the last entry of kSteps; the loop in DoWork runs up to and including it.
const int kLastStep = 5;
// With k counted from 0, the file system is flushed at k = 99, 199 and so on; every other file
// only advances the progress bar.
const int kSyncEvery = 100;


// A file of its own: links and special files (a drive may hold either) are
// passed over, so nothing is read or written through them.
bool IsPlainFile(const std::string& path) {
  // lstat does not follow a link, so a link even to a regular file fails S_ISREG and is passed
  // over; IsPlainFolder below applies the same rule to folders.
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
bool IsPlainFolder(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
// Any entry counts as present, even a dangling link, so numbered names and rename targets never
// land on an existing entry.
bool Present(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The path with ".N" before its four-character extension.
std::string Numbered(const std::string& path, int n) {
  // Example: "a/b.vlp" with n = 2 splits at 7 - 4 = 3, giving "a/b" + ".2" + ".vlp" = "a/b.2.vlp";
  // a path shorter than four characters splits at 0, so the number goes in front.
  const size_t dot = path.size() - std::min<size_t>(4, path.size());
  return path.substr(0, dot) + "." + std::to_string(n) + path.substr(dot);
}
// The first N from `from` up under which neither file has a numbered name.
int FreeNumber(const std::string& a, const std::string& b, int from) {
  // Example: if "x.1.vlp" exists beside either file but no ".2" name does, FreeNumber(a, b, 1)
  // returns 2; callers ask again from first + 1 so the two numbers differ.
  int n = from;
  while (Present(Numbered(a, n)) || Present(Numbered(b, n))) ++n;
  return n;
}

// Renames by way of a free temporary name, so a change of letter case
// alone also takes on file systems that ignore it; a name already taken is
// never renamed over.
bool RenameThroughFreeName(const std::string& from, const std::string& to) {
  // Checked only when the names differ by more than letter case: a pure case change names the same
  // file on a case-insensitive file system, so its presence must not block the rename.
  if (from != to && mrlib::tolower(from) != mrlib::tolower(to) && Present(to)) {
    printf("Not renaming '%s': '%s' exists.\n", from.c_str(), to.c_str());
    return false;
  }
  // The intermediate name is the first "from.N" not present, e.g. "Rose.vlp.1"; if the second
  // rename fails, the file stays under that name.
  int n = 1;
  while (Present(from + "." + std::to_string(n))) ++n;
  const std::string between = from + "." + std::to_string(n);
  return fs::rename(from, between) == 0 && fs::rename(between, to) == 0;
}

}  // namespace

// State of one run of DoWork, passed by reference through RunStep and ProcessFile; each step
// resets curpath to the walked library and curdstpath to its destination, which is the staged copy
// in one-way mode.
struct Synchronize::Pass {
  std::string base;
  bool oneway = false;
  // Set when any copy into the destination fails; SwapInStaged then replaces nothing.
  bool copyfailed = false;
  std::string curpath, curdstpath;
  // One-way: the destination's libraries filled in staging, by userdata.
  std::vector<std::pair<std::string, std::string>> staged;
};

bool Synchronize::CopyOrReport(const std::string& from, const std::string& to) {
  // A file already there stays whole until its new copy is.
  const std::string temporary = to + ".synccopy";
  // True only when both copy_file and rename return 0; otherwise the leftover ".synccopy" file is
  // removed and the status line names only the leaf of the source.
  if (fs::copy_file(from, temporary) == 0 && fs::rename(temporary, to) == 0) return true;
  fs::remove(temporary);
  AddLine("Could not copy '" + fs::leaf(from) + "'.");
  return false;
}

void Synchronize::DoWork() {
  // Reset on every run, so the statistics cover only this pass.
  copycount = samecount = synccount = ignorecount = 0;
  Pass pass;
  // With no mounted drive, or a drive that has no base folder, the run ends before touching
  // anything and goes straight to unmounting.
  pass.base = Glob::app->IsUSBMounted() ? Glob::app->DetermineDornBaseDir() : "";
  if (pass.base.empty()) {
    usbloadmode = Unmount;
    return;
  }
  const std::string mode = Mode();
  // Any other mode, an empty one included, runs the two-way pass.
  pass.oneway = mode == "VLToDORN" || mode == "DORNToVL";
  const int first = mode == "DORNToVL" ? 1 : 0;
  const int increment = pass.oneway ? 2 : 1;
  const std::string driveuserdata = pass.base + "userdata/";
  if (pass.oneway) {
    // Staging starts empty, so every file of the source is copied.
    fs::remove_all((mode == "VLToDORN" ? driveuserdata : mrlib::UserDataPath()) + kStagingName, true);
  }
  // The first abandoned step ends the run: the staging folders made so far are removed and nothing
  // is swapped, finalized or reported.
  for (int step = first; step <= kLastStep; step += increment) {
    if (!RunStep(pass, step)) {
      for (const auto& staged : pass.staged) fs::remove_all(staged.first + kStagingName, true);
      return;
    }
  }
  // Runs only after every step; two-way changes were already written in place.
  if (pass.oneway) SwapInStaged(pass);

  Glob::ifmgr->ShowProgress("Finalizing process.", 500, -1, "Cancel", false);
  AddLine("Finalizing process...");
  RunAndWait({"/bin/sync"});
  Glob::ifmgr->HideProgress(true);
  usbloadmode = Unmount;
  AddLine("Synchronization Statistics:");
  AddLine(std::to_string(copycount) + " files copied.");
  // In the two-way pass each pair of equal files is compared once from each side, so the count is
  // halved; e.g. 10 equal pairs give samecount 20 and report 10.
  AddLine(std::to_string(samecount / 2) + " files were the same.");
  AddLine(std::to_string(synccount) + " files were different and were synchronized.");
  AddLine(std::to_string(ignorecount) + " files were forced to ignore changes.");
  if (mrlib::runprocess({"/bin/sync"}).status != 0) printf("Error running sync %s:%d\n", __FILE__, __LINE__);
  AddLine("Synchronization complete.");
}

// The current library is moved aside inside staging, and then the staged copy is renamed into its
// place. If that second rename fails, the aside copy is moved back. The staging folder is removed
// at the end, and the set-aside libraries go with it.
void Synchronize::SwapInStaged(Pass& pass) {
  if (pass.copyfailed) {
    AddLine("Some files could not be copied; nothing was replaced.");
  } else {
    for (const auto& [userdata, library] : pass.staged) {
      const std::string staging = userdata + kStagingName + "/";
      const std::string aside = staging + "replaced-" + library;
      const std::string target = userdata + library;
      // A target that is absent needs no setting aside; if moving it aside fails, that library
      // stays as it was and the next one is tried.
      if (Present(target) && fs::rename(target, aside) != 0) {
        AddLine("The " + library + " could not be replaced.");
        continue;
      }
      if (fs::rename(staging + library, target) != 0) {
        fs::rename(aside, target);
        AddLine("The " + library + " could not be replaced.");
      }
    }
  }
  for (const auto& staged : pass.staged) fs::remove_all(staged.first + kStagingName, true);
}

// Returns true when the source folder is missing as well, so a missing library does not end the
// pass.
bool Synchronize::RunStep(Pass& pass, int index) {
  const LibraryStep& step = kSteps[index];
  const std::string driveuserdata = pass.base + "userdata/";
  const std::string from = step.fromdrive ? driveuserdata : mrlib::UserDataPath();
  const std::string to = step.fromdrive ? mrlib::UserDataPath() : driveuserdata;
  pass.curpath = from + step.library + "/";
  // The trailing slash is cut off so that lstat sees the folder entry itself, not what a link to
  // it points at.
  if (!IsPlainFolder(pass.curpath.substr(0, pass.curpath.size() - 1))) {
    AddLine(step.missing);
    return true;
  }
  Glob::ifmgr->ShowProgress(step.progress, 500, -1, "Cancel", false);
  AddLine(step.starting);
  if (pass.oneway) {
    // The destination is emptied only by the swap after a whole copy, and
    // only when this source exists.
    fs::create_directory(to + kStagingName);
    pass.curdstpath = to + kStagingName + "/" + step.library + "/";
    // Recorded before any copy, so DoWork can clear this staging folder even when a later step is
    // abandoned.
    pass.staged.emplace_back(to, step.library);
  } else {
    pass.curdstpath = to + step.library + "/";
  }
  printf("curpath: '%s'  curdstpath: '%s'\n", pass.curpath.c_str(), pass.curdstpath.c_str());
  if (!fs::exists(pass.curdstpath)) fs::create_directory(pass.curdstpath);

  const std::vector<std::string> dirs = fs::listdir(pass.curpath, true, false);
  for (size_t j = 0; j < dirs.size(); ++j) {
    printf("dirs[%zu]: %s\n", j, dirs[j].c_str());
    const std::string catalog = fs::leaf(dirs[j]);
    // Catalogs whose names begin with a dot, such as the staging folder, are passed over.
    if (!catalog.empty() && catalog[0] == '.') {
      printf("Skipping dir: '%s'\n", dirs[j].c_str());
      continue;
    }
    if (!IsPlainFolder(dirs[j])) continue;
    std::vector<std::string> files = fs::listdir(dirs[j], true, false);
    // k advances only on NextFile; SameFileAgain visits index k again because SettleCaseDuplicate
    // has erased or renamed entries of files.
    for (size_t k = 0; k < files.size();) {
      const FileResult result = ProcessFile(pass, index, files, k, catalog);
      if (result == AbandonPass) return false;
      if (result == NextFile) ++k;
    }
  }
  Glob::ifmgr->HideProgress(true);
  return true;
}

Synchronize::FileResult Synchronize::ProcessFile(Pass& pass, int step, std::vector<std::string>& files, size_t k,
                                                 const std::string& catalog) {
  // Even steps walk the controller; only there are case duplicates looked for.
  const bool fromcontroller = step % 2 == 0;
  if (k % kSyncEvery == kSyncEvery - 1)
    RunAndWait({"/bin/sync"});
  else
    Glob::ifmgr->UpdateProgress();
  const std::string curfile = files[k];
  if (!IsPlainFile(curfile)) return NextFile;

  // The destination's catalog of the same name, whatever its letter case.
  std::string dstcatalog = catalog;
  // Matched case-insensitively, so e.g. a walked catalog "Roses" writes into an existing "roses"
  // on the other side; when none matches, the walked side's spelling is used.
  for (const std::string& entry : fs::listdir(pass.curdstpath, true, false)) {
    if (mrlib::tolower(fs::leaf(entry)) != mrlib::tolower(catalog)) continue;
    dstcatalog = fs::leaf(entry);
    break;
  }
  const std::string curdstfile = pass.curdstpath + dstcatalog + "/" + fs::leaf(curfile);

  // Only the first later name equal apart from case is settled per visit; a further one is met
  // when SameFileAgain brings k back.
  if (fromcontroller) {
    for (size_t l = k + 1; l < files.size(); ++l) {
      if (mrlib::tolower(files[l]) != mrlib::tolower(curfile)) continue;
      const FileResult result = SettleCaseDuplicate(files, k, l, pass.curdstpath + dstcatalog);
      if (result != NextFile) return result;
      break;
    }
  }
  // The lower-cased paths of both sides of a passed-over pair are listed, so the reverse step
  // skips the pair too.
  if (std::count(ignorelist.begin(), ignorelist.end(), mrlib::tolower(curdstfile)) > 0) return NextFile;

  if (!Present(curdstfile)) {
    if (!fs::exists(pass.curdstpath + catalog)) fs::create_directory(pass.curdstpath + catalog);
    if (CopyOrReport(curfile, curdstfile)) {
      AddLine("Copying '" + fs::leaf(curfile) + "' " + (fromcontroller ? "From VL To Dorn" : "From Dorn To VL"));
      copycount++;
    } else {
      // Only marks the failure; the pass goes on so other files still copy.
      pass.copyfailed = true;
    }
    return NextFile;
  }
  if (!IsPlainFile(curdstfile)) return NextFile;
  // Equal content needs no answer and is counted as the same.
  if (fs::compare_files(curfile, curdstfile) == 0) {
    samecount++;
    return NextFile;
  }
  // Box A shows the walked side's copy.
  labela = fromcontroller ? "VL:" : "Dorn:";
  labelb = fromcontroller ? "Dorn:" : "VL:";
  // ShowFiles blocks until the operator answers.
  const int answer = ShowFiles(curfile, curdstfile, Different);
  if (answer == Abandon) return AbandonPass;
  SettleDifference(curfile, curdstfile, answer);
  return NextFile;
}

// KeepA copies the walked side's file over the other, and KeepB does the reverse. Ignore records
// both lower-cased paths. Any other value, including NoAnswer from an unknown extension, changes
// nothing.
void Synchronize::SettleDifference(const std::string& curfile, const std::string& curdstfile, int answer) {
  switch (answer) {
    case KeepA:
      if (CopyOrReport(curfile, curdstfile)) synccount++;
      break;
    case KeepB:
      if (CopyOrReport(curdstfile, curfile)) synccount++;
      break;
    case Ignore:
      ignorelist.push_back(mrlib::tolower(curfile));
      ignorelist.push_back(mrlib::tolower(curdstfile));
      ignorecount++;
      break;
    case KeepBoth: {
      // Both sides get both versions under numbers free on both sides, so
      // no earlier ".1" or ".2" file is written over.
      const int first = FreeNumber(curfile, curdstfile, 1);
      const int second = FreeNumber(curfile, curdstfile, first + 1);
      // Example: with no numbered names present, first is 1 and second is 2. The walked file is
      // copied to the other side as ".1" and the other file to the walked side as ".2". Then each
      // original is renamed to its own number, so both sides hold both versions. If either copy
      // fails, no original is renamed.
      if (!CopyOrReport(curfile, Numbered(curdstfile, first)) || !CopyOrReport(curdstfile, Numbered(curfile, second)))
        break;
      fs::rename(curfile, Numbered(curfile, first));
      fs::rename(curdstfile, Numbered(curdstfile, second));
      break;
    }
    default:
      break;
  }
}

// Asks which of two controller files, whose names differ only in letter case, to keep. The drive's
// copy is brought into line with the answer.
Synchronize::FileResult Synchronize::SettleCaseDuplicate(std::vector<std::string>& files, size_t k, size_t l,
                                                         const std::string& dstcatalog) {
  printf("Multicase, files[%zu]: %s   files[%zu]: %s\n", k, files[k].c_str(), l, files[l].c_str());
  bigmsg = "CASE MIS-MATCH";
  labela = labelb = "VL:";
  const int answer = ShowFiles(files[k], files[l], CaseMismatch);
  bigmsg.clear();
  if (answer == Abandon) return AbandonPass;
  if (answer == KeepA || answer == KeepB) {
    // KeepA keeps entry k and KeepB keeps entry l; the other file is deleted from disk and erased
    // from files, so later entries shift down by one.
    const size_t keep = answer == KeepA ? k : l, drop = answer == KeepA ? l : k;
    const std::string keepname = fs::leaf(files[keep]);
    fs::remove(files[drop]);
    files.erase(files.begin() + drop);
    AddLine("Removed unwanted file.");
    // The drive's copy takes the kept name.
    for (const std::string& name : fs::listdir(dstcatalog, false, false)) {
      if (mrlib::tolower(name) != mrlib::tolower(keepname)) continue;
      printf("rename from: '%s/%s' to '%s/%s'\n", dstcatalog.c_str(), name.c_str(), dstcatalog.c_str(),
             keepname.c_str());
      RenameThroughFreeName(dstcatalog + "/" + name, dstcatalog + "/" + keepname);
      break;
    }
    return SameFileAgain;
  }
  // Ignore or NoAnswer leaves both files as they are and moves to the next file.
  if (answer != KeepBoth) return NextFile;

  const std::string keepname = fs::leaf(files[k]);
  // Example: "Rose.vlp" and "rose.vlp" with no numbered names present become "Rose.1.vlp" and
  // "rose.2.vlp"; a failed rename leaves that entry of files unchanged.
  const int first = FreeNumber(files[k], files[l], 1);
  const int second = FreeNumber(files[k], files[l], first + 1);
  for (const auto& [index, n] : {std::make_pair(k, first), std::make_pair(l, second)}) {
    const std::string renamed = Numbered(files[index], n);
    if (fs::rename(files[index], renamed) != 0) continue;
    printf("Renamed '%s' to '%s'\n", files[index].c_str(), renamed.c_str());
    files[index] = renamed;
  }
  // The drive's copy takes the name of whichever version it equals.
  for (const std::string& dstfile : fs::listdir(dstcatalog, true, false)) {
    if (mrlib::tolower(fs::leaf(dstfile)) != mrlib::tolower(keepname)) continue;
    std::string newname;
    // A drive file equal to neither version is left to the normal comparison later.
    if (fs::compare_files(dstfile, files[k]) == 0)
      newname = dstcatalog + "/" + fs::leaf(files[k]);
    else if (fs::compare_files(dstfile, files[l]) == 0)
      newname = dstcatalog + "/" + fs::leaf(files[l]);
    else
      continue;
    if (RenameThroughFreeName(dstfile, newname))
      printf("Found Match on Dorn, renamed: %s to: %s\n", dstfile.c_str(), newname.c_str());
    break;
  }
  AddLine("Files have been renamed so they are not identical.");
  // Returns to k so that the renamed file is processed under its new name.
  return SameFileAgain;
}

/*
 * Reduces the space the user library takes by loading each pattern, block and quilt file, thinning
 * its points and writing it back. OnShow counts the files, asks the operator through AskToStart,
 * records the starting size and sets lomode to 1. OnThreadLoop then does one step per call: it
 * lists the library once, rewrites one file per call, and finally reports and sets lomode to 3.
 * Progress goes to a scrolling text box through AddLine, which keeps only the newest lines, and
 * leaving the screen unmounts a mounted USB drive.
 */
#include "screens/library/LibraryOptimizer.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MessageBox.h"
#include "model/BlockManager.h"
#include "model/PatternManager.h"
#include "model/QuiltManager.h"
#include "mrlib/filesystem.h"
#include "mrlib/mrlib.h"
#include "mrlib/paths.h"
#include "mrlib/process.h"

namespace fs = mrlib::filesystem;
using gui::core::Rect;
using gui::widgets::Button;

namespace {

// Lines kept in the status box; the oldest are dropped first.
const size_t kMaxLines = 11;
// Free space above this (in MB) is not short.
const int kLowSpaceMegs = 200;
// Counts above these suggest consolidating the library.
const int kManyPatterns = 1000, kManyBlocks = 1000, kManyQuilts = 50;
// Degree passed to every OptimizePoints call.
const float kThinningDegree = 0.5f;

std::string UserData() { return mrlib::ProgramRoot() + "userdata/"; }

int CountFiles(const std::string& folder, const std::string& extension) {
  int count = 0;
  for (const std::string& entry : fs::listdir(folder, false, true))
    if (entry.size() > 3 && mrlib::endswith(entry, extension)) ++count;
  return count;
}

std::string Format(const char* format, const std::string& text, int value) {
  char line[512];
  // snprintf cuts off any text longer than the buffer.
  snprintf(line, sizeof line, format, text.c_str(), value);
  return line;
}

std::string Format(const char* format, int value) {
  char line[512];
  snprintf(line, sizeof line, format, value);
  return line;
}

// Loads a pattern or block into a new manager of its kind, thins it and
// writes it back; -1 when it did not load, -2 when it could not be written.
template <typename Manager>
int RewritePointFile(const std::string& path) {
  Manager manager;
  if (manager.LoadFile(path) != 0) return -1;
  manager.OptimizePoints(kThinningDegree);
  // The thinned file replaces the original at its own path.
  return manager.WriteFile(path) == 0 ? 0 : -2;
}

int RewriteQuiltFile(const std::string& path) {
  QuiltManager quilt;
  if (quilt.LoadFile(path) != 0) return -1;
  // A quilt is thinned through every pattern and block it holds, then written back whole.
  for (const PatternManagerPtr& pattern : quilt.patterns) pattern->OptimizePoints(kThinningDegree);
  for (const BlockManagerPtr& block : quilt.blocks) block->OptimizePoints(kThinningDegree);
  return quilt.WriteFile(path) == 0 ? 0 : -2;
}

}  // namespace

LibraryOptimizer::LibraryOptimizer()
    : Screen("LibraryOptimizer", Modal),
      mledit(nullptr),
      lomode(0),
      userdataspaceinitial(0),
      np(0),
      nb(0),
      nq(0),
      listed(false),
      nextfile(0) {}

void LibraryOptimizer::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);

  AddBackAndHelpButtons(win.get())
      ->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultBackHandler);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Library Optimizer",
                          gui::widgets::Label::Center);
  new gui::widgets::BoldLabel(win.get(), "instructions.label", Rect(80, 50, 608, 30), "",
                              gui::widgets::Label::Center);
  mledit = new gui::widgets::MultiLineEdit(win.get(), "status.mledit", Rect(20, 120, 728, 200));
  mledit->SetBackgroundColor(Color(255, 255, 255));
  mledit->SetFontColor(0, 0, 0);
}

bool LibraryOptimizer::OnBlit() {
  Glob::ifmgr->ShowLogo();
  return true;
}

void LibraryOptimizer::OnHide(bool) {
  if (Glob::app->IsUSBMounted()) Glob::app->UnmountUSB();
}

void LibraryOptimizer::AddLine(const std::string& line) {
  printf("LibraryOptimizer::AddLine() %s\n", line.c_str());
  // At the limit the oldest line goes before the new one is added, so at most eleven remain.
  if (lines.size() >= kMaxLines) lines.erase(lines.begin());
  lines.push_back(line);
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  // Drops the separator after the last line; lines cannot be empty here, since one was just added.
  text.pop_back();
  mledit->SetText(text, false);
  mledit->Update();
}

int LibraryOptimizer::LibraryMegabytes() {
  const mrlib::ProcessResult du = mrlib::runprocess({"du", "-ms", UserData()});
  // -1 when du fails or prints nothing; otherwise atoi reads the leading megabyte figure of du's
  // "size, tab, path" output.
  if (du.status != 0 || du.output.empty()) return -1;
  return atoi(du.output.c_str());
}

bool LibraryOptimizer::AskToStart() {
  gui::widgets::MessageBox box("MBNotEnoughHDSpace", true);
  // Each count over its threshold gets a "*", and the note below appears only when at least one
  // does.
  std::string summary = Format("You have %d", np) + (np > kManyPatterns ? "*" : "");
  summary += Format(" patterns, %d", nb) + (nb > kManyBlocks ? "*" : "");
  summary += Format("  blocks and %d", nq) + (nq > kManyQuilts ? "*" : "") + " quilts.";
  const bool many = np > kManyPatterns || nb > kManyBlocks || nq > kManyQuilts;
  box.Popup(summary, many ? "* You may want to consider consolidating." : "", "Continue", "", "");

  // With more than 200 MB free, the operator is asked whether to go on, and "No" stops here;
  // otherwise the Start or Cancel question follows.
  if (DideveRid::FreeHDSpaceMegs() > kLowSpaceMegs &&
      box.Popup("You are not low on space,", "would you like to continue anyway?", "No", "Yes", "") == "No")
    return false;
  // Any answer but "Cancel" starts the run.
  return box.Popup("Do you want to start Library Optimizer?", "(It may take several minutes)", "Cancel", "Start",
                   "") != "Cancel";
}

bool LibraryOptimizer::OnShow(bool) {
  lines.clear();
  np = CountFiles(UserData() + "patterns/", ".vlp");
  nb = CountFiles(UserData() + "blocks/", ".vlb");
  nq = CountFiles(UserData() + "quilts/", ".vlq");
  // lomode is set only further down, so declining schedules no work.
  if (!AskToStart()) return false;

  SetTextWidget("LibraryOptimizer.instructions.label", "Processing files, please wait...", false);
  // Back and help stay hidden until Report shows them again, while files are being rewritten.
  HideWidget("LibraryOptimizer.back.but", false);
  HideWidget("LibraryOptimizer.help.but", false);
  AddLine("Scanning your library for space savings...\n");
  userdataspaceinitial = LibraryMegabytes();
  AddLine(Format("Your library currently is using %dMB of space.\n", userdataspaceinitial));
  filelist.clear();
  listed = false;
  nextfile = 0;
  // Setting lomode to 1 last arms OnThreadLoop after all run state is reset.
  lomode = 1;
  return true;
}

bool LibraryOptimizer::OnThreadLoop() {
  // Mode 1 takes one step per call: it lists once, then rewrites one file per call, then moves to
  // mode 2.
  if (lomode == 1) {
    if (!listed)
      ListLibrary();
    else if (nextfile < filelist.size())
      RewriteFile(filelist[nextfile++]);
    else
      lomode = 2;
    return true;
  }
  if (lomode == 2) {
    Report();
    return true;
  }
  // Any other mode (0 before a run, 3 after Report) has nothing to do.
  return false;
}

void LibraryOptimizer::ListLibrary() {
  const std::string syncbackup = UserData() + "syncbackup.tar.gz";
  if (fs::exists(syncbackup)) {
    printf("syncbackup.tar.gz found, filesize: %ld\n", fs::file_size(syncbackup));
    gui::widgets::MessageBox box("MBEraseSyncBackup", true);
    // The old backup is removed only on "Yes".
    if (box.Popup("There is an old Synchronize backup,", "would you like to remove it?", "Yes", "No", "") == "Yes")
      fs::remove(syncbackup);
    else
      printf("syncbackup.tar.gz will remain, user did not want to remove it\n");
  }
  AddLine("Generating file list.");
  // Every entry under userdata is listed; OptimizeFile skips those without a pattern, block or
  // quilt extension.
  filelist = fs::listdir(UserData(), true, true);
  // The figure shown is the earlier extension count, not the size of filelist.
  AddLine(Format("There are %d potential files for optimization.", np + nb + nq));
  listed = true;
}

LibraryOptimizer::FileResult LibraryOptimizer::OptimizeFile(const std::string& path) {
  FileResult result{FileResult::Skipped, fs::file_size(path), 0};
  // A file of size zero or less is skipped before any load.
  if (result.before <= 0) return result;
  int rewritten;
  if (mrlib::endswith(path, ".vlp"))
    rewritten = RewritePointFile<PatternManager>(path);
  else if (mrlib::endswith(path, ".vlb"))
    rewritten = RewritePointFile<BlockManager>(path);
  else if (mrlib::endswith(path, ".vlq"))
    rewritten = RewriteQuiltFile(path);
  else
    return result;
  // -1 from loading maps to NotLoaded, and -2 from writing maps to NotWritten.
  result.outcome = rewritten == 0 ? FileResult::Rewritten
                                  : rewritten == -1 ? FileResult::NotLoaded : FileResult::NotWritten;
  result.after = fs::file_size(path);
  return result;
}

void LibraryOptimizer::RewriteFile(const std::string& path) {
  const FileResult result = OptimizeFile(path);
  // Skipped files add no line.
  if (result.outcome == FileResult::Skipped) return;
  const std::string name = fs::leaf(path);
  if (result.outcome == FileResult::NotWritten) {
    AddLine(name + ": could not be rewritten, left as it was\n");
    return;
  }
  // A file that grew is only logged.
  if (result.after > result.before) {
    printf("We increased the filesize, good going, filename: %s  before: %ld after: %ld\n", path.c_str(),
           result.before, result.after);
    return;
  }
  // before is positive for every non-skipped result, so the divisor is nonzero. A file shrinking
  // from 200 to 150 bytes gives 100 - 75 = 25%, and a NotLoaded file keeps its size and shows 0%.
  const int percent = int(100 - (result.after * 100) / result.before);
  AddLine(Format(mrlib::endswith(path, ".vlq") ? "%s: optimized by %d%%\n" : "%s: size decreased by %d%%\n", name,
                 percent));
}

void LibraryOptimizer::Report() {
  AddLine(" ");
  AddLine(Format("Your library has %d files\n", np + nb + nq));
  AddLine(Format("Space used before optimizing:  %dMB.\n", userdataspaceinitial));
  const int after = LibraryMegabytes();
  // The arithmetic is in whole numbers: 400 MB down to 300 MB gives 100 - 75 = 25%. A failed du on
  // either side shows n/a.
  if (userdataspaceinitial > 0 && after >= 0)
    AddLine(Format("Library space reduced by: %d%%\n", 100 - (after * 100) / userdataspaceinitial));
  else
    AddLine("Library space reduced by: n/a\n");
  AddLine(Format("Space used after optimizing:  %dMB.\n", after));
  AddLine("Library optimization complete.");
  // lomode 3 ends the thread loop's work.
  lomode = 3;
  ShowWidget("LibraryOptimizer.back.but", false);
  ShowWidget("LibraryOptimizer.help.but", false);
  SetTextWidget("LibraryOptimizer.instructions.label", "Library optimization complete.", false);
}

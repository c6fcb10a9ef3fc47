/*
 * Autosaves a quilt into the Work In Progress catalog as its own name plus .vlq, but only when the
 * quilt reports being work in progress. The caller's who tag marks each log line. Returns true
 * only after a successful write, which also clears notsaved. A failure logs the reason and flashes
 * a message for one second.
 */
#include "screens/WorkInProgress.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/core/Glob.h"
#include "model/QuiltManager.h"
#include "mrlib/SafeName.h"
#include "mrlib/filesystem.h"
#include "view/View.h"

const char kWorkInProgressFolder[] = "userdata/quilts/Work In Progress";

namespace {

const int kFailureFlashMs = 1000;

void TellOperator(const std::string& text) {
  if (Glob::view) Glob::view->FlashMessage(text, kFailureFlashMs, 32);
}

}  // namespace

bool AutosaveWorkInProgress(QuiltManager& quilt, const std::string& who) {
  if (!quilt.IsWorkInProgress()) {
    printf(">>>>>>>%s NOT SAVED!\n", who.c_str());
    return false;
  }
  // The main menu removes an empty catalog: it is made again here rather
  // than the work being lost.
  std::error_code error;
  // The folder path is relative, so it is resolved against the working directory.
  if (!mrlib::filesystem::is_directory(kWorkInProgressFolder) &&
      !std::filesystem::create_directories(kWorkInProgressFolder, error)) {
    printf(">>>>>>>%s autosave failed: the Work In Progress directory does not exist and cannot be made\n",
           who.c_str());
    TellOperator("Work in progress not saved");
    return false;
  }
  const std::string file = mrlib::pathinside(kWorkInProgressFolder, quilt.GetName() + ".vlq");
  // An empty path from pathinside counts as a failure, the same as a write error.
  if (file.empty() || quilt.WriteFile(file) != 0) {
    printf(">>>>>>>%s autosave failed: %s\n", who.c_str(), file.c_str());
    TellOperator("Work in progress not saved");
    return false;
  }
  quilt.notsaved = false;
  printf(">>>>>>>%s autosave\n", who.c_str());
  return true;
}

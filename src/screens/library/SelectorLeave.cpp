// Leaving the library browser: back, the USB import, and the debug archive
// handed to the USB copy.
#include <cstdio>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "mrlib/Crypt.h"
#include "mrlib/SafeName.h"
#include "mrlib/filesystem.h"
#include "mrlib/process.h"
#include "screens/base/PathMotif.h"
#include "screens/library/Selector.h"

namespace fs = mrlib::filesystem;

namespace {

const char kDebugArchive[] = "userdata/debug.tar.gz";

void TellDebugFailed(const std::string& why) {
  gui::widgets::MessageBox("MBDebug", true).Popup("The debug file could not be made:", why, "OK", "", "");
}

}  // namespace

bool Selector::BackClick(gui::widgets::Button* but) {
  if (activescreen == "search") {
    OnShow(true);
    return true;
  }
  if (GetPreviousScreenName() == "Record") return Glob::ifmgr->DefaultBackHandler(but);
  const std::string kind = screenargs.empty() ? std::string() : screenargs[0];
  const std::string purpose = screenargs.size() > 1 ? screenargs[1] : std::string();
  if (purpose == "PathPattern") {
    // No motif was picked: the path screen's next visit takes the quilt's
    // last pattern as its path again.
    if (PathMotif* path = dynamic_cast<PathMotif*>(Glob::ifmgr->GetScreen("PathPattern").get())) path->ForgetPath();
    Glob::ifmgr->ShowScreen("QEditMain", "NotSelected");
    return true;
  }
  // What was picked on this visit leaves the quilt with the browser.
  if (kind != "Block") {
    QuiltManager& quilt = *Glob::qmgr;
    while (!quilt.curpats.empty()) quilt.Remove(quilt.curpats.front());
  }
  ClearSelected();
  Glob::ifmgr->currentmode = NormalMode;
  if (kind == "Pattern" && purpose == "Designer") {
    Glob::ifmgr->ShowScreen("Designer");
  } else if (selectormode == Pattern) {
    Glob::ifmgr->ShowScreen("QEditMain", "NotSelected");
  } else if (selectormode == Block) {
    Glob::ifmgr->DefaultBackHandler(but);
  } else if (selectormode == Quilt) {
    Glob::ifmgr->ShowScreen("DSQuilt");
  } else {
    Glob::ifmgr->ShowScreen("Utilities", "Maintenance");
  }
  return true;
}

bool Selector::LoadClick(gui::widgets::Button*) {
  Glob::ifmgr->ShowScreen("USBLoad");
  HideWidget("Selector.load.but", false);
  return true;
}

// The archiver gets the file names as its own arguments, never through a
// shell: imported names may hold anything a shell would act on.
bool Selector::DebugClick(gui::widgets::Button*) {
  UpdateView();
  fs::remove(kDebugArchive);
  if (previews.empty()) return true;
  std::vector<std::string> argv = {"tar", "czvf", kDebugArchive};
  for (const Preview& preview : previews) {
    // Only library paths, which all begin "userdata/", so none reads as an option.
    if (preview.selected && fs::exists(preview.filename) && mrlib::liesinside(preview.filename, "userdata"))
      argv.push_back(preview.filename);
  }
  if (argv.size() == 3) {
    printf("Selector::DebugClick() Debug file not saved: no selected file exists\n");
    TellDebugFailed("no selected file exists.");
    return true;
  }
  std::string command;
  for (const std::string& arg : argv) command += (command.empty() ? "" : " ") + arg;
  printf("%s\n", command.c_str());
  if (mrlib::runprocess(argv).status != 0) {
    printf("Selector::DebugClick() Debug file not saved\n");
    fs::remove(kDebugArchive);
    TellDebugFailed("the archiver failed.");
    return true;
  }
  printf("Selector::DebugClick() Debug file saved\n");
  mrlib::Crypt crypt(Glob::app->PackageKey());
  if (crypt.encryptfile(kDebugArchive, 0, "ENCTEST", true) != 0) {
    fs::remove(kDebugArchive);
    TellDebugFailed("it could not be enciphered.");
    return true;
  }
  Glob::ifmgr->ShowScreen("USBLogCopy", "debug");
  return true;
}

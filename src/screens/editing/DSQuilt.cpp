/*
 * Runs the entry screen into quilt work: showing it reloads the work-in-progress quilt from its
 * folder, and "Start New" decides, with the operator where a work in progress exists, whether the
 * new quilt becomes the work in progress or a plain quilt. The work in progress is the first entry
 * listed in that folder, and an empty folder is removed wherever it turns up. A second page,
 * placed one display width to the right and reached with Page, holds the backup setting. Page and
 * activescreen must change together, because FinishClick only acts while activescreen is "Config".
 */
#include "screens/editing/DSQuilt.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/NewSettingsWidget.h"
#include "model/QuiltManager.h"
#include "model/SequenceManager.h"
#include "mrlib/filesystem.h"
#include "screens/base/SewingStart.h"
#include "screens/base/WorkInProgress.h"
#include "view/View.h"

namespace fs = mrlib::filesystem;
using gui::core::Rect;
using gui::widgets::Button;

namespace {

std::string Folder() { return std::string(kWorkInProgressFolder) + "/"; }

std::vector<std::string> WorkInProgressEntries() { return fs::listdir(Folder(), true, false); }

void RemoveWorkInProgress() { fs::removedir(Folder(), true, false); }

InterfaceManager::ScreenPtr SewingScreen() { return Glob::ifmgr->GetScreen("SewQuilt"); }

}  // namespace

DSQuilt::DSQuilt() : Screen("DSQuilt", Window), config1sw(nullptr) {}

void DSQuilt::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);

  const int w = Screen::DisplayWidth();
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Design/Sew Quilt",
                          gui::widgets::Label::Center);
  AddBackAndHelpButtons(win.get())->sigClick.connect(this, &DSQuilt::BackClick);
  (new Button(win.get(), "new.but", Rect(22, 192, 354, 57), "Start New", mbtype, 20, true, 0))
      ->sigClick.connect(this, &DSQuilt::NewClick);
  (new Button(win.get(), "edit.but", Rect(22, 262, 354, 57), "Edit/Sew Existing", mbtype, 20, true, 0))
      ->sigClick.connect(this, &DSQuilt::EditClick);
  (new Button(win.get(), "config.but", Rect(630, 18, 59, 59), "", Button::Config, 20, true, 0))
      ->sigClick.connect(this, &DSQuilt::ConfigClick);

  // Second-page widgets sit one display width right of their first-page places, so they stay off
  // screen until Page(1) shifts every child left by that width.
  new gui::widgets::Label(win.get(), "title2.label", Rect(Sint16(w + 84), 20, 600, 30), "Auto Backup Configuration",
                          gui::widgets::Label::Center);
  (new Button(win.get(), "helpright.but", Rect(Sint16(w + 696), 18, 59, 59), "", Button::Help, 20, true, 0))
      ->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultHelpHandler);
  config1sw = gui::widgets::NewSettingsWidget(swtype, win.get(), "config1.sw", Rect(Sint16(w + 22), 262, 410, 57),
                                              {"Enabled", "Disabled"}, "Work In Progress Backup ", "");
  config1sw->sigStringChange.connect(this, &DSQuilt::Config1Change);
  AddSettingsWidget(config1sw);
  (new Button(win.get(), "finishright.but", Rect(Sint16(w + 637), 262, 117, 57), "Finished", Button::Standard, 20,
              true, 0))
      ->sigClick.connect(this, &DSQuilt::FinishClick);
}

bool DSQuilt::OnShow(bool) {
  activescreen = "Main";
  MoveScreenOffsetTo(0, 10, true);
  subscreen.clear();
  // The switch reads "Enabled" when the stored autobackup value is 0 or less and "Disabled" when
  // it is above 0; Config1Change writes the same mapping back.
  config1sw->SetValString(Glob::app->ReadInt("autobackup") > 0 ? "Disabled" : "Enabled", false, true);
  if (InterfaceManager::ScreenPtr sewing = SewingScreen()) sewing->SetDwellOn();
  ReloadWorkInProgress();
  RedrawView();
  return true;
}

// A file that does not load is kept for a later look: the open quilt then
// stays empty and is not the work in progress.
void DSQuilt::ReloadWorkInProgress() {
  QuiltManager& quilt = *Glob::qmgr;
  if (fs::exists(Folder())) {
    // Only entries[0] is ever loaded; any other entries in the folder are left alone.
    const std::vector<std::string> entries = WorkInProgressEntries();
    if (entries.empty()) {
      RemoveWorkInProgress();
    } else {
      // The open quilt is emptied before the probe, so on a failed load it stays empty, as the
      // comment above says.
      quilt.Init();
      // The file is first loaded into a separate manager, so a file that fails never reaches the
      // open quilt; only after a zero return is it loaded for real.
      QuiltManager probe;
      if (probe.LoadFile(entries[0]) != 0) {
        printf("DSQuilt::OnShow() the work in progress '%s' does not load; it is kept\n", entries[0].c_str());
        return;
      }
      quilt.LoadFile(entries[0]);
      if (quilt.patterns.empty() && quilt.blocks.empty()) RemoveWorkInProgress();
    }
  }
  // A quilt still flagged as the work in progress but holding no patterns or blocks leaves no
  // folder behind, even when no folder was read above.
  if (quilt.IsWorkInProgress() && quilt.patterns.empty() && quilt.blocks.empty()) RemoveWorkInProgress();
}

void DSQuilt::OnHide(bool) { showplusminus = false; }

bool DSQuilt::OnBlit() {
  Glob::ifmgr->ShowLogo();
  return true;
}

bool DSQuilt::NewClick(Button*) {
  // With no folder there is no work in progress, so the new quilt becomes one straight away.
  if (!fs::exists(Folder())) {
    StartQuilt(true);
    return true;
  }
  const std::vector<std::string> entries = WorkInProgressEntries();
  // A folder without entries is removed and the quilt starts as a plain one, not as a work in
  // progress.
  if (entries.empty()) {
    RemoveWorkInProgress();
    StartQuilt(false);
    return true;
  }
  gui::widgets::MessageBox replace("TimerMsg", true);
  // Answering anything but "Yes" starts a plain quilt and leaves the existing work in progress
  // untouched.
  if (replace.Popup("You already have a work in progress.", "Do you want to replace it?", "Yes", "No", "") != "Yes") {
    StartQuilt(false);
    return true;
  }
  if (DealWithWorkInProgress(entries[0])) StartQuilt(true);
  return true;
}

// Only "Erase" erases: a hardware key that ends the question leaves the work
// in progress as it was. "Save" keeps the file until the quilt is stored in
// a catalog; the catalog chooser then clears the folder for the new quilt.
bool DSQuilt::DealWithWorkInProgress(const std::string& first) {
  gui::widgets::MessageBox erase("TimerMsg", true);
  const std::string answer =
      erase.Popup("Do you want to erase permanently", "or save the work in progress to a catalog?", "Erase", "Save", "");
  if (answer != "Erase" && answer != "Save") {
    printf("DSQuilt::NewClick() no answer to erase or save: '%s'; the work in progress stays\n", answer.c_str());
    return false;
  }
  // Both accepted answers pass through here before the branch, so "Erase" and "Save" alike get
  // this write and the cleared pause mark.
  Glob::app->WriteWIP(Folder() + fs::leaf(first), ' ');
  if (SewingStart* sewing = dynamic_cast<SewingStart*>(SewingScreen().get())) sewing->ClearPauseMark();
  if (answer == "Save") {
    Glob::qmgr->ClearWIP();
    printf("SAVE QUILT\n");
    Glob::ifmgr->curContext->Set("savemode", "quilt");
    Glob::ifmgr->ShowScreen("Save", "Quilt", "WIPSaveNew");
    // False keeps NewClick from starting a quilt, since the save screen has been shown in its
    // place.
    return false;
  }
  RemoveWorkInProgress();
  Glob::ifmgr->ShowTimers();
  return true;
}

void DSQuilt::StartQuilt(bool workinprogress) {
  QuiltManager& quilt = *Glob::qmgr;
  quilt.Init();
  if (workinprogress) {
    quilt.SetName("UNSAVED");
    quilt.SetWIP();
    AutosaveWorkInProgress(quilt, "DSQuilt::NewClick()");
  } else {
    quilt.SetName("New Quilt");
  }
  Glob::ifmgr->ShowScreen("QEditAdd");
}

bool DSQuilt::EditClick(Button*) {
  if (Glob::qmgr->seqmgr) Glob::qmgr->seqmgr->Init();
  Glob::ifmgr->ShowScreen("Selector", "Quilt", "Select");
  return true;
}

bool DSQuilt::BackClick(Button*) {
  Glob::ifmgr->ShowScreen("MainMenu");
  return true;
}

void DSQuilt::Page(int direction) {
  const int w = Screen::DisplayWidth();
  curzoomstate = ZoomOff;
  // Direction +1 shifts every child one display width left and records that width as the offset;
  // -1 shifts them back and resets the offset to 0.
  win->MoveChildren(-direction * w, 0, true);
  screenoffset = direction > 0 ? w : 0;
  config1sw->SetActive(false, true);
  showkeypad = showauxkeypad = showplusminus = false;
  subscreen = direction > 0 ? "Config" : "";
  RedrawView();
}

bool DSQuilt::ConfigClick(Button*) {
  activescreen = "Config";
  Page(1);
  return true;
}

bool DSQuilt::FinishClick(Button*) {
  // A "Finished" press that arrives while the main page is showing is ignored.
  if (activescreen != "Config") return true;
  activescreen = "Main";
  Page(-1);
  return true;
}

int DSQuilt::Config1Change(std::string newval, std::string) {
  Glob::app->SetInt("autobackup", newval == "Enabled" ? 0 : 1);
  return 0;
}

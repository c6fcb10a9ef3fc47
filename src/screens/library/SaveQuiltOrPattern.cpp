/*
 * The save menu: each button sets keys in the interface context and hands over to another screen.
 * QSelect is used to pick a pattern or block, and Save is used to name the quilt. "filetype"
 * ("dxf" or "vlq") marks the export paths that the Save screen reads later, and "savemode" and
 * "qselectmode" are set for the screens that follow. OnShow disables buttons whose object is
 * missing, and OnHide puts the interface back into NormalMode.
 */
#include "screens/library/SaveQuiltOrPattern.h"

#include <ctime>
#include <string>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Label.h"
#include "model/QuiltManager.h"
#include "screens/base/WorkInProgress.h"
#include "view/View.h"

using gui::core::Rect;
using gui::widgets::Button;

SaveQuiltOrPattern::SaveQuiltOrPattern() : Screen("SaveQuiltOrPattern", Window) {}

void SaveQuiltOrPattern::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);

  AddBackAndHelpButtons(win.get())->sigClick.connect(this, &SaveQuiltOrPattern::BackClick);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Save Quilt/Pattern",
                          gui::widgets::Label::Center);
  // All six buttons are 354 by 57 and sit in two columns at x 22 and 400, with rows at y 122, 192
  // and 262. Each row binds its own member handler.
  const struct {
    const char* name;
    const char* text;
    int x, y;
    bool (SaveQuiltOrPattern::*click)(Button*);
  } buttons[] = {
      {"block.but", "Save A Block From The Quilt", 22, 122, &SaveQuiltOrPattern::BlockClick},
      {"pattern.but", "Save A Pattern From The Quilt", 22, 192, &SaveQuiltOrPattern::PatternClick},
      {"quilt.but", "Save/Rename The Quilt", 22, 262, &SaveQuiltOrPattern::QuiltClick},
      {"savebackup.but", "Save A Backup Of The W.I.P.", 400, 122, &SaveQuiltOrPattern::SaveBackupClick},
      {"sharequilt.but", "Share The Quilt", 400, 192, &SaveQuiltOrPattern::ShareQuiltClick},
      {"dxfpattern.but", "Export A Pattern", 400, 262, &SaveQuiltOrPattern::DXFPatternClick},
  };
  for (const auto& b : buttons)
    (new Button(win.get(), b.name, Rect(b.x, b.y, 354, 57), b.text, mbtype, 20, true, 0))
        ->sigClick.connect(this, b.click);
}

// The button is addressed by its full name, for example "SaveQuiltOrPattern.pattern.but". A
// disabled button keeps the reason it was given.
void SaveQuiltOrPattern::Offer(const char* button, bool enabled, const char* why) {
  const std::string full = std::string("SaveQuiltOrPattern.") + button;
  if (enabled)
    EnableButton(full, false);
  else
    DisableButton(full, why, "", false);
}

// This is checked on every show because the quilt may have changed since the last one. The quilt
// and share buttons are not touched here.
bool SaveQuiltOrPattern::OnShow(bool) {
  const QuiltManager& quilt = *Glob::qmgr;
  Offer("pattern.but", !quilt.patterns.empty(), "No pattern to save.");
  Offer("dxfpattern.but", !quilt.patterns.empty(), "No pattern to export.");
  Offer("block.but", !quilt.blocks.empty(), "No block to save.");
  Offer("savebackup.but", quilt.IsWorkInProgress(), "Not a Work In Progress quilt.");
  return true;
}

void SaveQuiltOrPattern::OnHide(bool) { Glob::ifmgr->currentmode = NormalMode; }

bool SaveQuiltOrPattern::OnBlit() {
  // The quilt is drawn only while the "zoomlock" setting reads exactly 1; otherwise this returns
  // false without drawing.
  if (Glob::app->ReadInt("zoomlock") != 1) return false;
  Glob::view->DrawQuilt(Color(0, 90, 160, 255), false);
  return true;
}

bool SaveQuiltOrPattern::PatternClick(Button*) {
  Glob::ifmgr->ShowScreen("QSelect", "SavePattern", "Pattern");
  return true;
}

bool SaveQuiltOrPattern::BlockClick(Button*) {
  Glob::ifmgr->ShowScreen("QSelect", "SaveBlock", "Block");
  return true;
}

bool SaveQuiltOrPattern::QuiltClick(Button*) {
  Glob::ifmgr->curContext->Set("savemode", "quilt");
  Glob::ifmgr->ShowScreen("Save", "Quilt");
  return true;
}

bool SaveQuiltOrPattern::ShareQuiltClick(Button*) {
  // The same as QuiltClick, plus "filetype" "vlq", which makes Save::Store write a share copy
  // instead of renaming the quilt.
  Glob::ifmgr->curContext->Set("filetype", "vlq");
  Glob::ifmgr->curContext->Set("savemode", "quilt");
  Glob::ifmgr->ShowScreen("Save", "Quilt");
  return true;
}

bool SaveQuiltOrPattern::DXFPatternClick(Button*) {
  Glob::ifmgr->curContext->Set("qselectmode", "savepat");
  // With "filetype" set to "dxf", the chosen pattern is later exported as a drawing by the pattern
  // store.
  Glob::ifmgr->curContext->Set("filetype", "dxf");
  Glob::ifmgr->ShowScreen("QSelect", "SavePattern", "Pattern");
  return true;
}

bool SaveQuiltOrPattern::SaveBackupClick(Button*) {
  QuiltManager& quilt = *Glob::qmgr;
  // The backup is stamped with the current time. A quilt that is not a work in progress gets no
  // backup, but control still returns to QEditMain.
  if (quilt.IsWorkInProgress()) BackupWorkInProgress(quilt, std::time(nullptr));
  Glob::ifmgr->ShowScreen("QEditMain");
  return true;
}

bool SaveQuiltOrPattern::BackClick(Button*) {
  // When "addrecorded" is set, it is removed first, so only this one Back goes to QEditAdd.
  if (!Glob::ifmgr->GetAll("addrecorded").empty()) {
    Glob::ifmgr->curContext->Remove("addrecorded");
    Glob::ifmgr->ShowScreen("QEditAdd");
  } else {
    Glob::ifmgr->ShowScreen("QEditMain");
  }
  return true;
}

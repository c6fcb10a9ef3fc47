/*
 * Presents the Utilities screen in three layouts (Main, Maintenance, CleanRollers) within one
 * window. CreateScreen makes every button once, and UpdateView shows or hides them by screenmode
 * using kButtons, so changing the layout is only setting screenmode and calling UpdateView. The
 * other clicks set the interface manager's currentmode and open another screen, e.g. USBLogCopy
 * for archives and screenshots. Clean Rollers lifts and holds the motors and drives both axes at
 * kRollerLevel; Finished, or hiding the screen, stops them through StopRollers. A non-empty
 * "utilitymode" marks a visit from the editor: the maintenance button is hidden and Back returns
 * to QEditMain.
 */
#include "screens/transfer/Utilities.h"

#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MessageBox.h"
#include "motion/MicroComm.h"
#include "mrlib/filesystem.h"
#include "mrlib/mrlib.h"
#include "mrlib/paths.h"
#include "screens/transfer/UsbTransfer.h"

namespace fs = mrlib::filesystem;
using gui::core::Rect;
using gui::widgets::Button;

namespace {

// The level TurnRollers sends to both axes while the rollers run; 0 stops them.
const int kRollerLevel = 50;
// On reverse, the rollers get level 0 for this long before turning again the other way.
const int kReverseStopMs = 200;


// Buttons by layout: which are shown in the main (M) and maintenance (L)
// layouts; the roller layout shows only reverse and finished.
struct LayoutButton {
  const char* name;
  bool main, maintenance;
};
// Names must match those made in CreateScreen. Reverse and finished are false in both columns, so
// only the roller layout shows them; back.but is main, so the roller layout hides it and Finished
// or a hardware key leaves that layout.
const LayoutButton kButtons[] = {
    {"back.but", true, true},         {"maintenance.but", true, false}, {"cleanroller.but", true, false},
    {"reverse.but", false, false},    {"optimizer.but", false, true},   {"archive.but", false, true},
    {"reload.but", false, true},      {"pattern.but", false, true},     {"block.but", false, true},
    {"quilt.but", false, true},       {"preferences.but", true, false}, {"measure.but", true, false},
    {"enableshots.but", true, false}, {"saveshots.but", true, false},   {"finished.but", false, false},
};

}  // namespace

Utilities::Utilities() : Screen("Utilities", Window), screenmode(Main), direction(1) {}

void Utilities::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);

  (new Button(win.get(), "back.but", Rect(20, 18, 59, 59), "", Button::Back, 20, true, 0))
      ->sigClick.connect(this, &Utilities::BackClick);
  (new Button(win.get(), "help.but", Rect(696, 18, 59, 59), "", Button::Help, 20, true, 0))
      ->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultHelpHandler);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Utilities", gui::widgets::Label::Center);

  struct MenuButton {
    const char* name;
    Rect rect;
    const char* caption;
    bool (Utilities::*click)(Button*);
  };
  // Layouts reuse rectangles, e.g. cleanroller.but and archive.but both sit at (400,192);
  // UpdateView keeps only one of each pair visible.
  const MenuButton buttons[] = {
      {"maintenance.but", Rect(22, 122, 354, 57), "Library Maintenance", &Utilities::MaintenanceClick},
      {"cleanroller.but", Rect(400, 192, 354, 57), "Clean Rollers", &Utilities::CleanRollerClick},
      {"reverse.but", Rect(22, 262, 354, 57), "Reverse Motor Direction", &Utilities::ReverseClick},
      {"optimizer.but", Rect(400, 122, 354, 57), "Library Optimizer", &Utilities::LibraryOptimizerClick},
      {"archive.but", Rect(400, 192, 354, 57), "Archive Libraries", &Utilities::ArchiveClick},
      {"reload.but", Rect(400, 262, 354, 57), "Reload Libraries", &Utilities::ReloadClick},
      {"pattern.but", Rect(22, 122, 354, 57), "Pattern Library", &Utilities::PatternClick},
      {"block.but", Rect(22, 192, 354, 57), "Block Library", &Utilities::BlockClick},
      {"quilt.but", Rect(22, 262, 354, 57), "Quilt Library", &Utilities::QuiltClick},
      {"preferences.but", Rect(400, 122, 354, 57), "Configuration", &Utilities::PreferencesClick},
      {"measure.but", Rect(400, 262, 354, 57), "Measure/Calibrate", &Utilities::MeasureClick},
      {"enableshots.but", Rect(22, 192, 354, 57), "View/Print Patterns", &Utilities::EnableShotsClick},
      {"saveshots.but", Rect(22, 262, 354, 57), "Save Screenshots", &Utilities::SaveShotsClick},
  };
  for (const MenuButton& b : buttons) {
    Button* button = new Button(win.get(), b.name, b.rect, b.caption, mbtype, 20, true, 0);
    button->sigClick.connect(this, b.click);
    // Right-column buttons (x 400) are centred when mbtype is Standard, otherwise right-aligned.
    if (b.rect.x == 400) button->SetAlignment(mbtype == Button::Standard ? Button::Center : Button::Right);
  }
  (new Button(win.get(), "finished.but", Rect(637, 262, 117, 57), "Finished", Button::Standard, 20, true, 0))
      ->sigClick.connect(this, &Utilities::FinishedClick);
}

bool Utilities::OnBlit() {
  Glob::ifmgr->ShowLogo();
  return true;
}

bool Utilities::OnShow(bool) {
  InterfaceManager& ifmgr = *Glob::ifmgr;
  // ArchiveClick and ReloadClick leave ArchiveMode set; coming back here resets it to NormalMode.
  if (ifmgr.currentmode == ArchiveMode) ifmgr.currentmode = NormalMode;
  // A first argument of "Maintenance" opens straight into the maintenance layout; any other visit
  // starts in Main.
  screenmode = !screenargs.empty() && screenargs[0] == "Maintenance" ? Maintenance : Main;
  // Returning from the print-pattern selector clears its marker and always shows Main.
  if (ifmgr.GetAll("selectormode") == "printpattern") {
    ifmgr.RemoveAll("selectormode");
    screenmode = Main;
  }
  UpdateView();
  return true;
}

// A hardware key can leave the screen while the rollers turn: they stop as
// "Finished" stops them.
void Utilities::OnHide(bool) {
  if (screenmode == CleanRollers) {
    screenmode = Main;
    StopRollers();
  }
}

void Utilities::UpdateView() {
  // Indexed by screenmode, as kPages is, so their order must follow the mode values Main,
  // Maintenance, CleanRollers.
  static const char* const kTitles[] = {"Utilities", "Library Maintenance", "Clean Rollers"};
  const bool fromeditor = !Glob::ifmgr->GetAll("utilitymode").empty();
  SetTextWidget(name + ".title.label", kTitles[screenmode], false);
  for (const LayoutButton& b : kButtons) {
    bool visible = screenmode == Main ? b.main : b.maintenance;
    // A visit from the editor hides the way into Library Maintenance.
    if (screenmode == Main && fromeditor && std::string(b.name) == "maintenance.but") visible = false;
    // In the roller layout only reverse and finished are shown; every main button, back included,
    // is hidden.
    if (screenmode == CleanRollers) {
      const std::string button = b.name;
      if (button == "reverse.but" || button == "finished.but")
        visible = true;
      else if (b.main)
        visible = false;
      else
        continue;  // the maintenance buttons are already hidden
    }
    if (visible)
      ShowWidget(name + "." + b.name, false);
    else
      HideWidget(name + "." + b.name, false);
  }
  static const char* const kPages[] = {"MainScreen", "Maintenance", "CleanRollers"};
  subscreen = kPages[screenmode];
  // From the editor, the help page is "MainScreen1" instead of "MainScreen".
  if (screenmode == Main && fromeditor) subscreen = "MainScreen1";
}

bool Utilities::OnThreadLoop() {
  // Re-checked on every idle pass, so the button follows screenshots appearing or being removed
  // while the screen is open.
  if (fs::exists(mrlib::ScreenshotFolder()))
    EnableButton(name + ".saveshots.but", false);
  else
    DisableButton(name + ".saveshots.but", "There are no saved screenshots.", "", false);
  return false;
}

bool Utilities::MaintenanceClick(Button*) {
  screenmode = Maintenance;
  UpdateView();
  return true;
}

void Utilities::TurnRollers(int level) {
  // The same direction (0 or 1) and level go to both axes.
  Glob::micro->SendXPWM(char(direction), char(level));
  Glob::micro->SendYPWM(char(direction), char(level));
}

bool Utilities::CleanRollerClick(Button*) {
  direction = 1;
  screenmode = CleanRollers;
  UpdateView();
  // The motors are lifted and held before the rollers start turning.
  Glob::micro->LiftMotors();
  Glob::micro->HoldMotors();
  TurnRollers(kRollerLevel);
  return true;
}

bool Utilities::ReverseClick(Button* but) {
  // Toggles between 1, the starting direction set by CleanRollerClick, and 0.
  direction = direction == 0 ? 1 : 0;
  TurnRollers(0);
  mrlib::sleepms(kReverseStopMs);
  TurnRollers(kRollerLevel);
  // `but` may be null; the rollers reverse either way and only the button's look is updated.
  if (but) {
    but->SetActive(false, false);
    but->SetBackgroundColorMod(100);
    but->Update();
  }
  return true;
}

void Utilities::StopRollers() {
  MicroComm& micro = *Glob::micro;
  // Both axes get zero before the motors are dropped and released, and zero again afterwards.
  micro.SendXPWM(0, 0);
  micro.SendYPWM(0, 0);
  micro.DropMotors();
  micro.ReleaseMotors();
  micro.SendXPWM(0, 0);
  micro.SendYPWM(0, 0);
}

bool Utilities::FinishedClick(Button*) {
  screenmode = Main;
  StopRollers();
  Glob::ifmgr->RemoveAll("selectormode");
  UpdateView();
  return true;
}

bool Utilities::BackClick(Button*) {
  InterfaceManager& ifmgr = *Glob::ifmgr;
  // Any layout past Main returns to Main on the same screen instead of leaving it.
  if (screenmode >= Maintenance) {
    ifmgr.RemoveAll("selectormode");
    screenmode = Main;
    UpdateView();
  } else if (!ifmgr.GetAll("utilitymode").empty()) {
    ifmgr.currentmode = NormalMode;
    ifmgr.ShowScreen("QEditMain");
  } else {
    ifmgr.ShowScreen("MainMenu");
  }
  return true;
}

bool Utilities::PreferencesClick(Button*) {
  Glob::ifmgr->currentmode = PreferenceMode;
  Glob::ifmgr->ShowScreen("SewSetup");
  return true;
}

bool Utilities::MeasureClick(Button*) {
  Glob::ifmgr->ShowScreen("Measure");
  return true;
}

bool Utilities::EnableShotsClick(Button*) {
  // Without a current context no "selectormode" is set, so OnShow will not see "printpattern" on
  // return.
  if (Glob::ifmgr->curContext) {
    Glob::ifmgr->curContext->Remove("selectormode");
    Glob::ifmgr->curContext->Set("selectormode", "printpattern");
  }
  Glob::ifmgr->ShowScreen("Selector", "Pattern", "Print");
  return true;
}

bool Utilities::SaveShotsClick(Button*) {
  // Checked again at click time, because the button state is only refreshed on the idle pass.
  if (fs::exists(mrlib::ScreenshotFolder())) {
    Glob::ifmgr->currentmode = SaveScreenshotsMode;
    Glob::ifmgr->ShowScreen("USBLogCopy");
  } else if (Glob::view) {
    Glob::view->FlashMessage("THERE ARE NO SAVED SCREENSHOTS", 500, 32);
  }
  return true;
}

bool Utilities::ArchiveClick(Button*) {
  Glob::ifmgr->currentmode = ArchiveMode;
  Glob::ifmgr->ShowScreen("USBLogCopy");
  return true;
}

bool Utilities::ReloadClick(Button*) {
  // ArchiveMode stays set while the ProgramUpdate modal runs; the next OnShow resets it.
  Glob::ifmgr->currentmode = ArchiveMode;
  Glob::ifmgr->RunModal("ProgramUpdate", nullptr, {});
  return true;
}

bool Utilities::LibraryOptimizerClick(Button*) {
  Glob::ifmgr->RunModal("LibraryOptimizer", nullptr, {});
  return true;
}

// Cleanup opens the selector for deletion and Move opens it for moving, while Cancel or any other
// answer does nothing.
void Utilities::MaintenanceDialog(const std::string& kind, const std::string& boxname) {
  const std::string answer = gui::widgets::MessageBox(boxname, true)
                                 .Popup("Select the type of " + kind, "Maintenance you want to do.", "Cleanup",
                                        "Move", "Cancel");
  if (answer == "Cleanup") {
    Glob::ifmgr->ShowScreen("Selector", kind, "Delete");
  } else if (answer == "Move") {
    // Move uses the same kMinFreeMegs threshold as the import screens and is refused with a
    // message below it.
    if (DideveRid::FreeHDSpaceMegs() >= UsbTransferScreen::kMinFreeMegs)
      Glob::ifmgr->ShowScreen("Selector", kind, "Move");
    else
      gui::widgets::MessageBox("MBNotEnoughHDSpace", true)
          .Popup("You don't have enough hard drive space,", "copy/move not allowed.", "OK", "", "");
  }
}

bool Utilities::PatternClick(Button*) {
  MaintenanceDialog("Pattern", "MBPatternMaint");
  return true;
}

bool Utilities::BlockClick(Button*) {
  MaintenanceDialog("Block", "MBBlockMaint");
  return true;
}

bool Utilities::QuiltClick(Button*) {
  MaintenanceDialog("Quilt", "MBQuiltMaint");
  return true;
}

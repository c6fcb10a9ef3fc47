/*
 * Builds and runs the home screen. CreateScreen lays out the title, the version label and a table
 * of six menu buttons wired to the click members. On every showing, OnShow merges old "Last Quilt"
 * catalogs, tidies the single autosaved work-in-progress quilt, warns about a full recycle bin and
 * enables or disables the motor-dependent buttons, showing all notices through one shared message
 * box. OnThreadLoop runs on each work-loop tick: it rescans for a mouse once a second, or at once
 * after a showing. It also shows a one-time notice after a configuration reset and runs the
 * first-start checks once the motors answer.
 */
#include "screens/base/MainMenu.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include <unistd.h>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MessageBox.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"
#include "mrlib/SafeName.h"
#include "mrlib/Timer.h"
#include "mrlib/filesystem.h"
#include "mrlib/paths.h"

namespace fs = mrlib::filesystem;
using gui::core::Rect;
using gui::widgets::Button;

namespace {

// The catalog OnShow tidies on every showing; old "Last Quilt" catalogs are merged into it first.
const char kWorkInProgress[] = "userdata/quilts/Work In Progress";
const char kQuiltRecycleBin[] = "userdata/quilts/Recycle Bin";
// A recycle bin this full asks to be cleaned up.
const size_t kFullRecycleBin = 20;
const char kCleanUpHint[] = "Please clean it up in Utilities > Library Maintenance.";

// Autosaved quilts are named "<name> (IN PROGRESS).<ext>".
const char kAutosaveMark[] = "PROGRESS)";
// The 18 characters SavedQuiltName cuts off are the " (IN " before the mark (5), the mark itself
// (9) and a 4-character extension such as ".vlq" (4).
const size_t kAutosaveSuffixLength = 18;  // " (IN PROGRESS).vlq"

// Each notice offers only "Continue", and all of OnShow's notices go through the same box.
void Notice(gui::widgets::MessageBox& box, const std::string& line1, const std::string& line2) {
  box.Popup(line1, line2, "Continue", "", "");
}

// The name an autosaved quilt takes back, with the quilt extension whatever
// its own was; "" when the file is not an autosave.
std::string SavedQuiltName(const std::string& filename) {
  const size_t n = filename.size();
  // The mark must end exactly 4 characters before the end, so any 4-character extension passes.
  // Rejecting 17 characters or fewer keeps n - 13 and n - 18 from going below zero. Example: "Star
  // (IN PROGRESS).vlq" has n = 22; the 9 characters from 9 read "PROGRESS)", and "Star" is passed
  // on with ".vlq".
  if (n <= 17 || filename.compare(n - 13, 9, kAutosaveMark) != 0) return "";
  return mrlib::safefilename(filename.substr(0, n - kAutosaveSuffixLength), ".vlq");
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

std::string ReadProductName(const std::string& path) {
  // Reads at most 255 bytes and keeps only the text before the first newline; a file that cannot
  // be opened gives "".
  FILE* f = fs::fopen(path.c_str(), "r");
  if (!f) return "";
  char buffer[256];
  const size_t n = fread(buffer, 1, 255, f);
  fclose(f);
  return FirstLine(std::string(buffer, n));
}

// A USB device whose product name is `mousename`.
bool MouseOnUsb(const std::string& mousename, bool quiet) {
  // Each entry's device/product file holds a device's product string, and the first entry whose
  // first line equals mousename ends the search.
  const std::string devices = mrlib::SystemPath("/sys/class/usb_device/");
  if (!fs::exists(devices)) return false;
  for (const std::string& entry : fs::listdir(devices, false, false)) {
    if (ReadProductName(devices + entry + "/device/product") != mousename) continue;
    if (!quiet) printf("/SYS/CLASS Mouse found: %s\n", mousename.c_str());
    return true;
  }
  return false;
}

// An input device listed under `mousename`.
bool MouseOnInput(const std::string& mousename, bool quiet) {
  const std::string inputs = mrlib::SystemPath("/dev/input/by-id/");
  if (!fs::exists(inputs)) return false;
  for (const std::string& entry : fs::listdir(inputs, false, false)) {
    // The by-id link name must equal mousename exactly; a name that only contains it does not
    // count.
    if (entry != mousename) continue;
    if (!quiet) printf("/DEV/INPUT Mouse found: %s\n", entry.c_str());
    return true;
  }
  return false;
}

}  // namespace

MainMenu::MainMenu() : Screen("MainMenu", Window, true), texture(nullptr), testmouse(false), showcursor(false) {}

void MainMenu::CreateScreen() {
  printf("MainMenu::CreateScreen()\n");
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);

  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), "Main Menu", gui::widgets::Label::Center);
  Button* help = new Button(win.get(), "help.but", Rect(696, 18, 59, 59), "", Button::Help, 20, true, 0);
  help->sigClick.connect(Glob::ifmgr.get(), &InterfaceManager::DefaultHelpHandler);

  // The screen manager's own tests make the menu without the application.
  const std::string versiontext = Glob::app ? Glob::app->version : std::string();
  gui::widgets::Label* version = new gui::widgets::Label(win.get(), "version.label", Rect(84, 318, 600, 30),
                                                         versiontext, gui::widgets::Label::Center);
  if (Glob::view && Glob::view->arial16b) version->CopyFont(Glob::view->arial16b);
  version->SetFontColor(255, 255, 255);
  version->SetFontSize(12);

  // One row per menu button gives its widget name, place, caption and the member its click calls.
  struct MenuButton {
    const char* name;
    Rect rect;
    const char* caption;
    bool (MainMenu::*click)(Button*);
  };
  const MenuButton buttons[] = {
      {"dsquilt.but", Rect(22, 122, 354, 57), "Design/Sew Quilt", &MainMenu::DSQuiltClick},
      {"dspattern.but", Rect(22, 192, 354, 57), "Load Designs/Synchronize", &MainMenu::DSPatternClick},
      {"patterndesigner.but", Rect(22, 262, 354, 57), "Pattern Designer", &MainMenu::PatternDesignerClick},
      {"manualmode.but", Rect(400, 122, 354, 57), "Manual Mode", &MainMenu::ManualModeClick},
      {"utilities.but", Rect(400, 192, 354, 57), "Utilities", &MainMenu::UtilitiesClick},
      {"system.but", Rect(400, 262, 354, 57), "System", &MainMenu::SystemClick},
  };
  // Every menu button gets the screen's mbtype style and is connected to its member through this.
  for (const MenuButton& b : buttons)
    (new Button(win.get(), b.name, b.rect, b.caption, mbtype, 20, true, 0))->sigClick.connect(this, b.click);
}

bool MainMenu::OnBlit() {
  Glob::ifmgr->ShowLogo();
  return true;
}

bool MainMenu::OnShow(bool backpressed) {
  std::cout << "MainMenu::OnShow(backpressed: '" << (backpressed ? "true" : "false") << "'\n";
  win->SetVisible(true, false);
  testmouse = true;
  showcursor = false;
  gui::widgets::MessageBox notices("MBRenameLastQuilt", true);

  // Migration runs before the listing, so quilts moved out of an old catalog are listed and tidied
  // with the rest.
  const bool migrated = MoveOldLastQuiltCatalogs();
  const std::vector<std::string> wip = fs::listdir(std::string(kWorkInProgress) + "/", true, false);
  // Both rename notices appear only after a migration that actually removed an old catalog.
  if (migrated) {
    Notice(notices, "Your \"Last Quilt\" catalog was renamed", " to \"Work In Progress\".");
    Notice(notices, "You need to clean up \"Work In Progress\"", " in Utilities > Library Maintenance.");
  }
  TidyWorkInProgress(wip, notices);
  // A bin holding kFullRecycleBin (20) entries or more adds the clean-up notice.
  if (fs::listdir(kQuiltRecycleBin, true, true).size() >= kFullRecycleBin)
    Notice(notices, "The Quilt Recycle Bin is full.", kCleanUpHint);
  EnableMotorButtons();
  return true;
}

// An old catalog whose files could not all be moved is kept, so that no
// quilt is lost with it.
bool MainMenu::MoveOldLastQuiltCatalogs() {
  // If both old catalogs exist and only the second copies whole, only the second is removed, and
  // true still comes back so the notices show.
  bool migrated = false;
  for (const char* old : {"userdata/quilts/\x01Last Quilt", "userdata/quilts/Last Quilt"}) {
    if (!fs::exists(old)) continue;
    // A nonzero result means the copy was not complete, so the old catalog stays and the next
    // showing tries it again.
    if (fs::copy_dir_contents(old, kWorkInProgress, true, false, false) != 0) {
      printf("MainMenu::OnShow() '%s' could not be moved whole, kept\n", old);
      continue;
    }
    fs::remove_all(old, true);
    migrated = true;
  }
  return migrated;
}

// A single autosaved quilt gets its own name back and is marked as work in
// progress. The flag and the notice follow only a rename that happened, so
// neither names a file that is not there.
void MainMenu::TidyWorkInProgress(const std::vector<std::string>& files, gui::widgets::MessageBox& notices) {
  // Two or more files are left for the operator to sort out, with no renaming.
  if (files.size() >= 2) {
    Notice(notices, "Multiple files were found in \"Work In Progress\".", kCleanUpHint);
    return;
  }
  // An empty catalog is removed outright.
  if (files.empty()) {
    fs::removedir(kWorkInProgress, true, false);
    printf("Empty Work In Progress was removed\n");
    return;
  }
  const std::string& oldpath = files.front();
  const size_t slash = oldpath.rfind('/');
  // A file not named as an autosave is left as it is, with no notice.
  const std::string newname = SavedQuiltName(oldpath.substr(slash + 1));
  if (newname.empty()) return;
  const std::string newpath = oldpath.substr(0, slash + 1) + newname;
  // A failed rename keeps the autosave name and sets no flag.
  if (fs::rename(oldpath, newpath) != 0) return;
  Glob::app->WriteWIP(newpath, 'W');
  // Drops the last 4 characters, so a name such as "Star.vlq" shows as "Star".
  Notice(notices, "The file in \"Work In Progress\" was renamed to",
         "\"" + newname.substr(0, newname.size() - 4) + "\".");
}

void MainMenu::EnableMotorButtons() {
  // Full widget names carry the screen name as a prefix. The check runs on every showing, so the
  // buttons follow the motor link as it stands when the menu appears.
  for (const char* button : {"MainMenu.patterndesigner.but", "MainMenu.manualmode.but"}) {
    if (MotorsConnected())
      EnableButton(button, false);
    else
      DisableButton(button, "Motors are not connected.", "There may be communication error(s).", false);
  }
}

bool MainMenu::OnThreadLoop() {
  // Static, so the one-second interval carries across showings and is shared by every MainMenu
  // object.
  static mrlib::Timer lastscan;
  // testmouse, set by OnShow, forces a scan on the first tick after a showing. Otherwise a scan
  // runs once 1000 ms have passed, and the timer restarts after each scan.
  if (testmouse || lastscan.curms() >= 1000) {
    ScanForMouse();
    lastscan.start();
  }
  // The flag is cleared before the box appears, so the notice shows only once.
  if (Glob::app->confreset) {
    Glob::app->confreset = false;
    gui::widgets::MessageBox("ConfReset", true)
        .Popup("Configuration file was updated.", " Check/adjust Preferences and Interface Setup.", "OK", "", "");
  }
  // FirstStartChecks clears startup, so the checks run once per program start, on the first tick
  // that finds the motors connected.
  if (Glob::app->startup && MotorsConnected()) FirstStartChecks();
  return false;
}

void MainMenu::ScanForMouse() {
  testmouse = false;
  const std::string mousename = Glob::app->ReadStr("mousename", "");
  // The previous result is passed as quiet, so the found message prints only when a mouse appears
  // after a scan that found none. The input-device list is searched only when the USB scan finds
  // nothing.
  const bool found = MouseOnUsb(mousename, showcursor) || MouseOnInput(mousename, showcursor);
  showcursor = found;
  Glob::app->MouseFound = found;
  // The cursor is also shown without a mouse when the "cursor" setting is above 0.
  SDL_ShowCursor(found || Glob::app->ReadInt("cursor") > 0 ? SDL_ENABLE : SDL_DISABLE);
}

// The warning beep sounds through all first-start boxes.
void MainMenu::FirstStartChecks() {
  MicroComm& micro = *Glob::micro;
  // The beep started here is stopped on both ways out of this method.
  micro.BeepOn(3);
  if (!Glob::app->ACAdapterOn())
    gui::widgets::MessageBox("ACAdapterNotOngui::widgets::MessageBox", true)
        .Popup("Please plug in the AC adapter", "to the in-line connector.", "Continue", "", "");
  gui::widgets::MessageBox("MoveMachinePopup", true)
      .Popup("Move the machine to the middle of the table,", "close to the front roller.", "Continue", "", "");
  // The position is reset only after the operator has moved the machine and pressed Continue.
  micro.ResetXY();
  // startup is cleared before the calibration question, so taking the Calibrate path does not
  // bring these checks back.
  Glob::app->startup = false;

  const float defaultresolution = MicroComm::defaultresolution;
  // A resolution counts as calibrated once its size differs from the default; fabs ignores the
  // sign. Either axis alone is enough.
  const bool calibrated = std::fabs(Glob::app->ReadFloat("Xres")) != defaultresolution ||
                          std::fabs(Glob::app->ReadFloat("Yres")) != defaultresolution;
  // Any answer but "Ignore", here "Calibrate", goes to the measuring screen.
  if (!calibrated && gui::widgets::MessageBox("Not Calibrated", true)
                             .Popup("WARNING: System is not calibrated.", "", "Ignore", "Calibrate", "") != "Ignore") {
    micro.BeepOff();
    Glob::ifmgr->ShowScreen("Measure");
    return;
  }
  // The beep runs 0.1 s longer before it stops.
  usleep(100000);
  micro.BeepOff();
}

bool MainMenu::DSQuiltClick(Button*) {
  Glob::ifmgr->currentmode = NormalMode;
  Glob::ifmgr->ShowScreen("DSQuilt");
  return true;
}

bool MainMenu::DSPatternClick(Button*) {
  const std::string answer = gui::widgets::MessageBox("MBLoadSyncPatterns", true)
                                 .Popup("Do you want to Load Designs", "or Synchronize Data?", "Load", "Sync", "Cancel");
  // "Cancel" opens nothing, and the menu stays.
  if (answer == "Sync")
    Glob::ifmgr->ShowScreen("SynchronizeType");
  else if (answer == "Load")
    Glob::ifmgr->ShowScreen("USBLoad");
  return true;
}

bool MainMenu::PatternDesignerClick(Button*) {
  Glob::qmgr->Init();
  Glob::ifmgr->currentmode = RecordMode;
  Glob::ifmgr->ShowScreen("Record");
  return true;
}

bool MainMenu::ManualModeClick(Button*) {
  Glob::ifmgr->ShowScreen("ManualMode");
  return true;
}

bool MainMenu::UtilitiesClick(Button*) {
  Glob::ifmgr->ShowScreen("Utilities");
  return true;
}

bool MainMenu::SystemClick(Button*) {
  Glob::ifmgr->ShowScreen("System");
  return true;
}

bool MainMenu::SewExistingPantographClick(Button*) {
  Glob::qmgr->seqmgr->Init();
  Glob::ifmgr->ShowScreen("Selector", "Quilt", "Select");
  return true;
}

bool MainMenu::StartNewPantographClick(Button*) {
  Glob::qmgr->Init();
  Glob::ifmgr->currentmode = PantographMode;
  Glob::ifmgr->ShowScreen("BlockEnterRect", "Pantograph");
  return true;
}

// Pixels are copied as 32-bit words: a surface of any other depth is
// refused rather than read past its rows.
SDL_Surface* SDLRotate90(SDL_Surface* source) {
  if (!source || source->format->BytesPerPixel != 4) return nullptr;
  const int w = source->w, h = source->h;
  const SDL_PixelFormat* f = source->format;
  // Width and height are swapped: a 3x2 source gives a 2x3 copy with the same depth and colour
  // masks.
  SDL_Surface* turned =
      SDL_CreateRGBSurface(source->flags, h, w, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask, f->Amask);
  if (!turned) return nullptr;
  // Pitches are turned from bytes into pixels, because rows can be padded beyond their visible
  // width.
  const int frompitch = source->pitch / f->BytesPerPixel;
  const int topitch = turned->pitch / turned->format->BytesPerPixel;
  const Uint32* from = static_cast<const Uint32*>(source->pixels);
  Uint32* to = static_cast<Uint32*>(turned->pixels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) to[x * topitch + (h - 1 - y)] = from[y * frompitch + x];
  return turned;
}

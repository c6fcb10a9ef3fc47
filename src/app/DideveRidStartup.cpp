// The program's start-up in its fixed order, and its shut-down.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/AppMotionHost.h"
#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/Translation.h"
#include "app/core/Glob.h"
#include "model/PointManager.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"
#include "mrlib/filesystem.h"
#include "mrlib/mrlib.h"
#include "mrlib/paths.h"
#include "mrlib/safefile.h"
#include "view/View.h"

namespace fs = mrlib::filesystem;

namespace {

const char kVersion[] = " version 05.09.20";
const double kLongestTimerSeconds = 800000;

// Rows of a cursor bitmap: `count` equal rows of data and mask bits, most
// significant bit leftmost.
struct CursorRows {
  // How many consecutive rows repeat this data and mask.
  int count;
  // Only the low `size` bits are used. In SDL, data 1 with mask 1 is black, data 0 with mask 1 is
  // white, and mask 0 is transparent.
  Uint32 data, mask;
};

// The hand, index finger up; 32 pixels wide.
const CursorRows kHandRows[] = {
    {1, 0x000E0000, 0x000E0000}, {7, 0x00110000, 0x001F0000}, {1, 0x0011E000, 0x001FE000},
    {1, 0x00111E00, 0x001FFE00}, {1, 0x0E111100, 0x0E1FFF00}, {1, 0x111111C0, 0x1F1FFFC0},
    {1, 0x10911120, 0x1F9FFFE0}, {1, 0x08511110, 0x0FDFFFF0}, {1, 0x04300110, 0x07FFFFF0},
    {2, 0x02100010, 0x03FFFFF0}, {3, 0x01000010, 0x01FFFFF0}, {2, 0x00800010, 0x00FFFFF0},
    {1, 0x00800020, 0x00FFFFE0}, {2, 0x00400020, 0x007FFFE0}, {1, 0x00200040, 0x003FFFC0},
    {1, 0x00100040, 0x001FFFC0}, {1, 0x00100080, 0x001FFF80}, {3, 0x00100100, 0x001FFF00},
    {1, 0x001FFF00, 0x001FFF00},
};

// A black cross two pixels wide with a white outline; 16 pixels wide.
const CursorRows kCrossRows[] = {
    {1, 0x0000, 0x03C0}, {5, 0x0180, 0x03C0}, {1, 0x0180, 0xFFFF}, {2, 0x7FFE, 0xFFFF},
    {1, 0x0180, 0xFFFF}, {5, 0x0180, 0x03C0}, {1, 0x0000, 0x03C0},
};

// Expands the run-length rows into SDL's cursor byte arrays, with each row's bytes most
// significant first. For example, with size 16, rowbytes is 2 and the cross row 0x0180 becomes the
// bytes 0x01, 0x80. The counts of the rows must add up to size, as they do in both tables (32 hand
// rows, 16 cross rows).
template <size_t N>
SDL_Cursor* MakeCursor(const CursorRows (&rows)[N], int size, int hotx, int hoty) {
  const int rowbytes = size / 8;
  std::vector<Uint8> data, mask;
  for (const CursorRows& r : rows)
    for (int i = 0; i < r.count; i++)
      for (int b = rowbytes - 1; b >= 0; b--) {
        data.push_back(Uint8(r.data >> (8 * b)));
        mask.push_back(Uint8(r.mask >> (8 * b)));
      }
  return SDL_CreateCursor(data.data(), mask.data(), size, size, hotx, hoty);
}

// A zoom factor from the configuration; missing, zero or negative means none.
double ZoomSetting(DideveRid& app, const char* key) {
  const double zoom = app.ReadDouble(key);
  return zoom > 0 ? zoom : 1.0;
}

// Clamps the configured seconds to 0 through kLongestTimerSeconds, so -5 becomes 0 and 900000
// becomes 800000.
double TimerSetting(DideveRid& app, const char* key) {
  return std::min(std::max(double(app.ReadFloat(key)), 0.0), kLongestTimerSeconds);
}

int CountFilesEndingIn(const std::string& folder, const std::string& extension) {
  int count = 0;
  for (const std::string& name : fs::listdir(folder, false, true))
    if (name.size() > 3 && name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
      count++;
  return count;
}

// Logs how many pattern, block and quilt files exist, and du's size summary of each folder under
// userdata.
void LogLibrarySizes() {
  const std::string userdata = mrlib::ProgramRoot() + "userdata/";
  printf("Number of patterns: %d blocks: %d quilts: %d\n\n", CountFilesEndingIn(userdata + "patterns/", ".vlp"),
         CountFilesEndingIn(userdata + "blocks/", ".vlb"), CountFilesEndingIn(userdata + "quilts/", ".vlq"));
  printf("Library Sizes:\n");
  for (const char* library : {"patterns/", "blocks/", "quilts/"})
    printf("%s", mrlib::runprocess({"du", "-h", "-s", userdata + library}).output.c_str());
  printf("\n");
}

void LogVideoFormat() {
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  if (!info || !info->vfmt) return;
  const SDL_PixelFormat* f = info->vfmt;
  printf("Video Mode Setup:\n");
  printf("BitsPerPixel: %d\n", f->BitsPerPixel);
  printf("Losss: R: %d G: %d B: %d A: %d\n", f->Rloss, f->Gloss, f->Bloss, f->Aloss);
  printf("Shifts: R: %d G: %d B: %d A: %d\n", f->Rshift, f->Gshift, f->Bshift, f->Ashift);
  printf("Masks: R: %.8X G: %.8X B: %.8X A: %.8X\n", f->Rmask, f->Gmask, f->Bmask, f->Amask);
  printf("alpha: %d\n\n", f->alpha);
}

// Returns false only when the file cannot be opened. Reading through rdbuf leaves the stream's
// state alone, so an empty file yields true and empty bytes.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  bytes = content.str();
  return bool(in);
}

// The objects of the start-up enter themselves in their Glob slot; owning
// them here as well keeps exactly one owner either way.
template <class T>
void Own(boost::shared_ptr<T>& slot, T* object) {
  // A slot that already holds this object is left alone, because resetting it to the same pointer
  // would delete the object it still points to.
  if (slot.get() != object) slot.reset(object);
}

// Only a status of -1 is reported, so modprobe's own nonzero exit passes silently.
void LoadKernelModule(const char* module, const char* failure) {
  if (mrlib::runprocess({"modprobe", module}).status == -1) printf("%s\n", failure);
}

}  // namespace

DideveRid::DideveRid(int width, int height, bool fullscreen) : displaywidth(width), displayheight(height) {
  // The application is owned through Glob::app, and Glob::config must be set before LoadConfig and
  // any Read call.
  Glob::app.reset(this);
  Glob::config = this;
  idletimer.start();
  keydowntime.start();

  const int cpufrequency =
      fs::readfiletoint(mrlib::SystemPath("/sys/devices/system/cpu/cpu0/cpufreq/scaling_cur_freq"));
  if (cpufrequency > 0) printf("CPU Frequency: %d\n", cpufrequency);
  // The hardware version comes first, because the kiosk patch, brightness, touch-pad speed and
  // battery code all choose by hwver.
  DetermineHWVersion();
  ApplyKioskDelayPatch();

  conffilename = "conf/stitch.conf";
  conftainted = confreset = false;
  LoadConfig();
  printf("SApp::SApp() LoadConfig() complete, confnames.size(): %zu\n", confnames.size());
  version = kVersion;
  printf("\nRunning version: '%s'\n\n", version.c_str());
  printf("\nFreeHDSpaceMegs: %d  FreeHDSpacePercent: %d\n", FreeHDSpaceMegs(), FreeHDSpacePercent());
  LogLibrarySizes();

  if (!InitScreen(displaywidth, displayheight, 32, SDL_DOUBLEBUF | SDL_ASYNCBLIT, fullscreen,
                  ZoomSetting(*this, "scaling.zoomx"), ZoomSetting(*this, "scaling.zoomy"))) {
    printf("DideveRid Video Init Failed\n");
    // On failure, start-up stops here: there are no cursors, managers, motors or screens, and
    // displayready keeps its earlier value.
    return;
  }
  displayready = true;
  LogVideoFormat();
  printf("DideveRid::DideveRid() after initscreen globtimer: %fs\n", Glob::TimerSeconds());

  // The hotspots point to the middle of the hand's fingertip, at column 13 of the three set bits
  // in row 0, and to the upper-left pixel of the cross's two-by-two centre (column 7, row 7).
  cursor0 = MakeCursor(kHandRows, 32, 13, 0);
  cursor1 = MakeCursor(kCrossRows, 16, 7, 7);
  // A value of 1 selects the cross and 0 or less the hand; any larger value leaves the cursor SDL
  // already has.
  SetCursorType(ReadInt("cursortype"));
  SDL_ShowCursor(SDL_DISABLE);
  MouseFound = false;
  developer = ReadInt("developer") == 1;
  printf(developer ? "DEVELOPER MODE ON\n" : "DEVELOPER MODE OFF\n");
  if (ReadInt("voice") != -1) PlaySound("hello.wav");
  PointManager::SeedINames();
  printf("DideveRid::DideveRid() before modprobe/brightness/batterycharge globtimer: %fs\n", Glob::TimerSeconds());

  LoadKernelModule("battery", "Error modprobing battery.");
  LoadKernelModule("ac", "Error modprobing ac.");
  if (ConfExists("brightness")) SetBrightness(ReadInt("brightness"));
  if (hwver == MSIWindpad) {
    if (ReadInt("MSITPspeed") < 1) SetInt("MSITPspeed", 4);
    // The stored speed is inverted for xinput, so a stored 4 sends 7.0. A stored 11 or more gives
    // 0 or less, which SetTPSpeed ignores; a stored value below 1 is first reset to 4.
    SetTPSpeed(11 - ReadInt("MSITPspeed"));
  }
  // BatteryCharge reads files that its background readers fill for the next call. This first call
  // therefore starts the readers, and the second call further down reads what they wrote.
  batterycharge = BatteryCharge();

  Glob::qmgr.reset(new QuiltManager);
  Own(Glob::view, new View(nullptr, gui::core::Rect(0, 0, displaywidth, displayheight - gui::widgets::kPanelHeight)));
  AddEventListener(Glob::view.get());
  const std::string language = ReadStr("language", "");
  if (!language.empty()) LoadTranslationTable(language);
  Own(Glob::ifmgr, new InterfaceManager);
  Own(Glob::micro, new MicroComm);
  // The motion host must exist before StartMotors, whose demo path reports through it, and
  // InitScreens runs only once the view and micro are in place.
  Glob::micro->host.reset(new AppMotionHost(*this));
  Glob::ifmgr->InitScreens();

  // StartMotors uses Glob::micro and Glob::ifmgr, so it must follow their creation.
  StartMotors();
  LoadTimers();
  SetInt("IFTEST", -1);
  SetInt("motortest", -1);
  ResumeScreenshots();

  BatteryCharge();
  printf("%s", fs::runproctostring("free", 0).c_str());
  printf("%s\n", fs::runproctostring("ps xuwa |grep marlo |grep -v grep", 1).c_str());
  printf("DideveRid::DideveRid() globtimer: %fs\n", Glob::TimerSeconds());
  Glob::ifmgr->ShowScreen("MainMenu", "", "", "", "");
}

// Connects the motors, or enters demo mode when they do not answer.
void DideveRid::StartMotors() {
  MicroComm& micro = *Glob::micro;
  Glob::ifmgr->ShowMessage("Connecting motors, please wait...");
  // Connecting waits four seconds in all, and demo mode five, so that each message stays readable.
  mrlib::sleepms(1000);
  micro.connected = false;
  micro.connected = micro.NetConnected();
  if (micro.connected) {
    micro.LiftXMotor();
    micro.LiftYMotor();
    micro.WaitForXMotor();
    micro.WaitForYMotor();
    micro.DropXMotor();
    micro.DropYMotor();
    micro.ReleaseMotors();
    micro.SetRelays(0);
    micro.ResetXY();
    float x = 0, y = 0;
    micro.GetXY(&x, &y);
    micro.SendXY(x, y);
    printf("\n*MOTORS CONNECTED*\n");
    Glob::ifmgr->ShowMessage("Motors connected.");
  } else {
    micro.host->ShowLinkStatus("DEMO MODE");
    printf("\n*DEMO MODE*\n");
    Glob::ifmgr->ShowMessage("Motors not connected.");
    mrlib::sleepms(1000);
    Glob::ifmgr->ShowMessage("Entering DEMO MODE...");
  }
  mrlib::sleepms(2000);
}

void DideveRid::ApplyKioskDelayPatch() {
  if (hwver != Zrt250) return;
  const std::string patch = mrlib::ProgramRoot() + "tmp/xkiosk.t250.delay";
  const std::string kiosk = mrlib::SystemPath("/root/xkiosk");
  if (!fs::exists(patch)) return;
  // The start script is only ever replaced whole, and only when it differs:
  // a power cut during a copy at every start would leave the kiosk unable to start.
  if (fs::compare_files(patch, kiosk) == 0) return;
  printf("SApp::SApp() Delay patch detected for t250, applying\n");
  std::string bytes;
  // When reading the patch or writing it safely fails, the existing start script stays untouched.
  if (!ReadWholeFile(patch, bytes) || mrlib::writefilesafely(kiosk, bytes) != 0) {
    printf("SApp::SApp() Unable to apply delay patch for t250\n");
    return;
  }
  // The script is made executable, since the rewritten file may not keep the old file's mode.
  if (chmod(kiosk.c_str(), 0755) != 0) printf("SApp::SApp() Unable to make %s executable\n", kiosk.c_str());
  printf("SApp::SApp() Applied delay patch for t250\n");
}

void DideveRid::LoadTimers() {
  stitchtime0 = TimerSetting(*this, "timer.stitchtime");
  projecttime0 = TimerSetting(*this, "timer.projecttime");
  // The project clock starts now, offset by the saved totals read above.
  pt0 = StitchClock::Now();
  projectpause = ReadInt("timer.projectpause") == 1;
}

void DideveRid::SetCursorType(int type) {
  if (type == 1)
    SDL_SetCursor(cursor1);
  else if (type <= 0)
    SDL_SetCursor(cursor0);
}

// The GUI is shut down before the configuration is saved and the USB drive is unmounted.
void DideveRid::Shutdown() {
  printf("APP::Shutdown()\n");
  gui::core::App::Shutdown();
  SaveBeforePowerOff();
}

void DideveRid::SaveBeforePowerOff() {
  conftainted = true;
  if (WriteConfig() != 0) printf("APP::Shutdown() the configuration could not be written\n");
  UnmountUSB();
}

void DideveRid::ReleaseObjects() {
  // The listener is removed while the view still exists, so no pointer to a freed view is left in
  // the app's listeners.
  if (Glob::view) RemoveEventListener(Glob::view.get());
  Glob::qmgr.reset();
  Glob::ifmgr.reset();
  Glob::view.reset();
  Glob::micro.reset();
}

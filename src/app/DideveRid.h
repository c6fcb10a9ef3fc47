#pragma once
#include <SDL/SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/HardwareModel.h"
#include "app/RecycleBin.h"
#include "app/core/ConfigStore.h"
#include "gui/core/App.h"
#include "motion/MotionHost.h"
#include "mrlib/Timer.h"
#include "mrlib/process.h"

// The application object: the SDL event loop, the configuration store, the
// stitch and project time counters (shared with the motion link) and the
// program's long-lived state.
class DideveRid : public gui::core::App, public ConfigStore, public StitchClock {
 public:
  // Starts nothing, so tests and tools can make one and load a configuration
  // on their own.
  DideveRid();
  // The program's start-up in its fixed order, ending with the main menu on
  // show. It enters itself in Glob::app, which owns it from then on.
  DideveRid(int displaywidth, int displayheight, bool fullscreen);
  ~DideveRid() override;

  // --- Start-up, shut-down, idle loop and keys ---

  // The program takes no arguments.
  int Args(int, char**) { return 0; }
  // False when the display could not be set up; the start-up stopped there.
  bool DisplayReady() const { return displayready; }
  // Ends the event loop after the current event, writes the configuration
  // and unmounts the USB drive.
  void Shutdown() override;
  // What the shut-down keeps before the machine stops: the configuration
  // written and the USB drive unmounted.
  void SaveBeforePowerOff();
  // Releases the quilt, the screen manager, the View and the motion link, in
  // that order, once the event loop has returned: the handlers that asked for
  // the shut-down may still be using them until then.
  void ReleaseObjects();
  // One step of the screen on show, then the periodic housekeeping. False
  // when no screen is on show.
  bool IdleThreadLoop() override;
  // From now on SIGINT and SIGTERM end the program through Shutdown, like
  // closing its window: as a quit event, which also ends a message box that
  // waits for an answer, and at the next idle step, which catches a signal
  // during the start-up, whose event purges would drop the quit event.
  static void ShutDownOnTerminationSignals();
  // The hardware keys of each tablet model and a few keyboard keys; they
  // never consume the key.
  bool eventKeyDown(const SDL_KeyboardEvent* key) override;
  bool eventKeyUp(const SDL_KeyboardEvent* key) override;
  // 1 the cross-hair, 0 or below the hand; above 1 changes nothing.
  void SetCursorType(int type);

  // Nothing to do on this machine.
  void InitAudio() {}
  void PlaySound(std::string) {}
  void VoiceHelp(std::string) {}
  void ErrorMessage(std::string) {}
  static bool IsPlanboard() { return false; }

  bool startup = true;  // until the main menu's first-start checks have run
  std::string version;
  bool developer = false;
  bool rotatemouseCCW = false;
  int displaywidth = 768, displayheight = 1024;
  bool projectpause = false;
  bool MouseFound = false;
  SDL_Cursor* cursor0 = nullptr;  // the hand
  SDL_Cursor* cursor1 = nullptr;  // the cross-hair
  // A held arrow key moves the simulated position in demo mode.
  bool keydown = false;
  int keydownsym = 0;
  SDLMod keydownmod = KMOD_NONE;
  // Left Alt of the model that tells one press from two by time.
  int lastkeycode = 0;
  mrlib::Timer keydowntime;

  // The hardware model (an HWVer value or a higher model number), detected
  // once from /etc/vl/hwver or else from the kernel release.
  static int hwver;
  static int DetermineHWVersion();

  // System probes for the log and for checks before copies: -1 when the
  // probe cannot be read.
  static int NumFilesOpen();
  // Lists the program's open files in the log.
  static void LogOpenFiles();
  static int FreeHDSpacePercent();
  // Megabytes free for non-root users on the disk holding the program root.
  static int FreeHDSpaceMegs();
  // While set, FreeHDSpaceMegs answers with it instead (tests).
  static std::function<int()> freespaceprobe;
  static int FreeMem();
  // While set, stands in for the machine's free memory in megabytes (tests,
  // benchmarks).
  static std::function<int()> freememstandin;

  // Deleted library files go to their library's "Recycle Bin" catalog under
  // a free name; the bin is then trimmed to its limit.
  void MoveToRecycleBin(std::string filename, RecycleBinType::RecycleBinType rbt);
  void CleanRecycleBin(RecycleBinType::RecycleBinType rbt);
  // Sets the work-in-progress flag byte of a quilt file: 'W' or ' '.
  void WriteWIP(std::string filename, char c);
  // The key of the program's enciphered packages, from its setting; never
  // logged.
  std::string PackageKey();

  // --- Power, display, USB drive, background command, screenshots ---

  // Battery charge in percent, also kept in batterycharge. It never waits for
  // the battery driver: it reads what a background reader started by the
  // previous call has saved, then starts the next reader.
  int BatteryCharge();
  bool ACAdapterOn();
  // Stores the level as "brightness" and sets the backlight, on the models
  // whose backlight the program controls.
  void SetBrightness(int newbrightness);
  void SetTPSpeed(int speed);
  int batterycharge = 0;
  std::vector<int> batteries;  // per battery on the two-battery models
  bool chargeron = false;      // mains connected at the last check
  bool usbfoldermounted = false;

  // The USB drive on its fixed mount point: MountUSB always returns 0, so
  // callers check IsUSBMounted; UnmountUSB retries for about five seconds
  // and gives -1 when the drive stays mounted. A drive that is a folder
  // (mrlib::UsbDriveIsFolder) counts as mounted from MountUSB to UnmountUSB
  // while the folder is there.
  int MountUSB();
  // The partition the drive shows up as on that model, under MARLO_SYSROOT
  // like the other device paths, so a test run never names a real one.
  static std::string UsbPartition(int model);
  bool IsUSBMounted();
  int UnmountUSB();
  // The base folder of the maker's data drive layout on the mounted drive, or "".
  std::string DetermineDornBaseDir();

  // The one background command, polled by work loops so the screen stays
  // live; its output goes to the log. The text form runs through the shell
  // and is for fixed command lines; anything carrying a file or catalog name
  // goes as an argument vector. A second request waits for the running one.
  int BackgroundProcess(std::string cmd);
  int BackgroundProcess(const std::vector<std::string>& argv);
  // True while the command runs. When it has ended its exit status is kept
  // in procstatus (0 for success, -1 when it could not start or was killed).
  bool IsProcessStillRunning(bool printdata);
  std::unique_ptr<mrlib::BackgroundProcess> backgroundproc;
  std::string proccmdstr;
  int procstatus = -1;

  // Numbered pictures snap01.png to snap50.png of the drawing surface in the
  // program's "screenshots" folder. SaveScreenshot is true when the file was
  // written whole; a failed one is removed and the number not used up.
  void TakeScreenshot();
  bool SaveScreenshot(std::string filename);
  int snapfileno = 0;  // the next picture; above 50 the series is full
  bool screenshotenabled = false;
  bool showsnapno = false;

  // --- Steps of the start-up and the housekeeping, callable on their own ---

  // On the Zrt250: puts the delay patch in place of the kiosk start script
  // when the two differ.
  void ApplyKioskDelayPatch();
  // The accumulated stitching and project times from the configuration,
  // held to 0 to 800000 s; the project timer starts now.
  void LoadTimers();
  // Continues a series of screenshots left in the screenshots folder; an
  // empty folder is removed.
  void ResumeScreenshots();
  // Stores the project time so far and the pause in the configuration.
  void SaveProjectTimer();
  // A screenshot, or a notice when the series is full.
  void Snapshot();

  // The periods of the idle housekeeping, each measured from the end of the
  // previous one. The first pass only reads the battery and redraws.
  struct Housekeeping {
    mrlib::Timer timer1sec, timer60sec;
    bool firstrun = true;
    int lastbatterycharge = 0;
    bool update = false;  // the View is to be redrawn at the end of the pass
  } housekeeping;

 private:
  void StartMotors();
  void EveryMinute();
  void EverySecond();
  void EndWarningBeep();
  int DecodeKey(const SDL_KeyboardEvent* key);
  int Zrt360AltKey(const SDL_KeyboardEvent* key);
  void ActOnKey(int code, SDLMod mod);
  // The last termination signal received, 0 for none.
  static int TerminationSignal();

  // The App in charge of the display before a light object was made.
  struct RunningApp {
    gui::core::App* app;
    SDL_Surface* screen;
  };
  explicit DideveRid(RunningApp before);

  bool displayready = false;
};

// Action codes of the hardware keys; any other code is the key symbol itself.
enum HardwareKeyAction { NoKeyAction = 0, ProgramUpdateKey = 1, DataRescueKey = 2, SnapshotKey = 4 };
// The action of a key on a tablet model (symbol 0 for the buttons SDL does not
// name, told apart by scancode), or the symbol when the model gives it none.
int HardwareKeyCode(int model, int sym, int scancode);

// The logical display size for an X screen of that size: the panel sizes the
// program knows are kept, anything else becomes 768x1024.
void ChooseDisplaySize(int xwidth, int xheight, int* width, int* height);
// The size of the X display the program draws on; false when it cannot be
// opened.
bool ReadXDisplaySize(int* width, int* height);
// Keeps the X display awake by a synthetic Shift key stroke: 0, or -1 when
// the display cannot be opened.
int vlnosleep();

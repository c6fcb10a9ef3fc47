#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/HardwareModel.h"
#include "app/RecycleBin.h"
#include "app/core/ConfigStore.h"
#include "mrlib/process.h"

// The application object: the configuration store and the program's
// long-lived state. This constructor starts nothing, so tests and tools can
// make one and load a configuration on their own.
class DideveRid : public ConfigStore {
 public:
  DideveRid();
  ~DideveRid() override;

  // The hardware model (an HWVer value or a higher model number), detected
  // once from /etc/vl/hwver or else from the kernel release.
  static int hwver;
  static int DetermineHWVersion();

  // System probes for the log and for checks before copies: -1 when the
  // probe cannot be read.
  static int NumFilesOpen();
  static int FreeHDSpacePercent();
  static int FreeHDSpaceMegs();
  static int FreeMem();

  // Deleted library files go to their library's "Recycle Bin" catalog under
  // a free name; the bin is then trimmed to its limit.
  void MoveToRecycleBin(std::string filename, RecycleBinType::RecycleBinType rbt);
  void CleanRecycleBin(RecycleBinType::RecycleBinType rbt);
  // Sets the work-in-progress flag byte of a quilt file: 'W' or ' '.
  void WriteWIP(std::string filename, char c);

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

  // The USB drive on its fixed mount point: MountUSB always returns 0, so
  // callers check IsUSBMounted; UnmountUSB retries for about five seconds
  // and gives -1 when the drive stays mounted.
  int MountUSB();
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
};

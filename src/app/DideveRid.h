#pragma once
#include <string>

#include "app/HardwareModel.h"
#include "app/RecycleBin.h"
#include "app/core/ConfigStore.h"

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
};

#pragma once
#include <string>

#include "app/RecycleBin.h"
#include "app/core/ConfigStore.h"

// The application object: the configuration store and the program's
// long-lived state. This constructor starts nothing, so tests and tools can
// make one and load a configuration on their own.
class DideveRid : public ConfigStore {
 public:
  DideveRid();
  ~DideveRid() override;

  // Deleted library files go to their library's "Recycle Bin" catalog under
  // a free name; the bin is then trimmed to its limit.
  void MoveToRecycleBin(std::string filename, RecycleBinType::RecycleBinType rbt);
  void CleanRecycleBin(RecycleBinType::RecycleBinType rbt);
  // Sets the work-in-progress flag byte of a quilt file: 'W' or ' '.
  void WriteWIP(std::string filename, char c);
};

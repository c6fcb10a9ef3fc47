#pragma once
#include <string>

#include "screens/transfer/UsbTransfer.h"

class PatternManager;

// Loads designs from the USB drive into the "downloads" catalogs: patterns
// of the system's own format are loaded, thinned and saved again; DXF, RX
// and SSD drawings are converted into patterns; block and quilt files are
// copied after a look at their header. Files on the drive are never changed.
class USBLoad : public UsbTransferScreen {
 public:
  USBLoad();

 protected:
  void DoWork() override;
  bool NeedsFreeSpace() const override { return true; }

 private:
  struct DriveFolder;

  // False once the disk has run out of space: the run stops.
  bool ImportFolder(const DriveFolder& folder);
  void ImportPatternFile(const std::string& entry, const std::string& name, const std::string& catalog);
  void ImportNativePattern(const std::string& entry, const std::string& name, const std::string& catalog);
  void ImportLibraryFile(const DriveFolder& folder, const std::string& entry, const std::string& name,
                         const std::string& catalog);
  void ConvertForeignPattern(const std::string& entry, const std::string& name, const std::string& ext,
                             const std::string& catalog);
  // Installs the bytes as the target (refused when empty) and says what went
  // wrong; true when the library holds them afterwards.
  bool Install(const std::string& target, const std::string& bytes, const std::string& failureline);
};

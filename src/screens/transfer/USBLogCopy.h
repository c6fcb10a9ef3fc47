#pragma once
#include <string>
#include <vector>

#include "screens/transfer/UsbTransfer.h"

// Writes data onto the USB drive, in one of eight modes chosen on show from
// the first argument ("rescue", "logs", "help", "debug") or the program mode
// the opening screen set: a rescue copy of everything that matters followed
// by the power-off, the library archives, the screenshots, a shared quilt, a
// DXF drawing, the logs, the help texts with library listings, and the
// library browser's debug archive. Every command runs from an argument
// vector and its status is read: the run reports "File Transfer(s)
// complete." only when every step succeeded.
class USBLogCopy : public UsbTransferScreen {
 public:
  enum Mode { NoMode, Rescue, Archive, Screenshots, ShareQuilt, Recorded, Log, Help, Debug };

  USBLogCopy();

  bool OnShow(bool back) override;
  void OnHide(bool back) override;
  bool BackClick(gui::widgets::Button* but) override;

  // The mode the arguments and the program mode ask for.
  Mode ChosenMode() const;

 protected:
  void DoWork() override;
  void WaitUntilUnmountedStep() override;
  bool LogsStatusLines() const override { return false; }
  std::string CopyingText() const override { return "Copying files, please wait."; }

 private:
  // Each export; false when any of its steps failed.
  bool SaveRescue();
  bool SaveArchives();
  bool SaveScreenshots();
  bool SaveSharedFile();
  bool SaveLogs();
  bool SaveHelp();
  bool SaveDebug();
  // The command run in the background while the progress box turns.
  bool RunUnderProgress(const std::string& text, const std::vector<std::string>& argv);
  void ForgetScreenshots();

  bool poweroffasked = false;
};

// The library listing files and archives of the three libraries.
namespace libraryexport {

struct Library {
  const char* folder;   // under userdata/, and the archive's name
  const char* listing;  // the listing file's name
  const char* heading;
};
extern const Library kLibraries[3];

// The listing of a library folder (catalogs and their files with sizes) as
// text.
std::string Listing(const std::string& libraryfolder, const std::string& heading);
// The tar command that archives userdata/<folder>/ of the program root into
// `archive`, leaving out every member whose path holds "Search Results".
std::vector<std::string> ArchiveCommand(const std::string& folder, const std::string& archive);

}  // namespace libraryexport

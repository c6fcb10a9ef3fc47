#pragma once
#include <string>
#include <vector>

#include "screens/transfer/UsbTransfer.h"

// Installs a program update from the USB drive and, opened in ArchiveMode,
// reloads the libraries from their archives. Nothing on the drive is ever
// changed, and nothing in the program folder is replaced before the whole
// package has been deciphered, listed and unpacked beside it; a step that
// fails afterwards, the update script included, puts the old files back.
// A successful update ends the program so that it starts again as the new
// version.
class ProgramUpdate : public UsbTransferScreen {
 public:
  ProgramUpdate();

  bool OnShow(bool back) override;
  bool OnThreadLoop() override;
  void OnHide(bool back) override;
  bool BackClick(gui::widgets::Button* but) override;

  // Step 0: the update visit is over; only Back is left.
  static constexpr int Finished = 0;

 protected:
  void DoWork() override;
  void WaitUntilUnmountedStep() override;
  void RemovePromptStep() override;

 private:
  bool Reloading() const;
  void InstallUpdate();
  void ReloadLibraries();
  // The drive file to install, or "" when there is none.
  std::string FindPackage();
  void CopyHelpToDrive();
  void FinishWork();
  void RedrawInstructions();
};

#pragma once
#include <string>
#include <vector>

#include "screens/UsbTransfer.h"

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

// Unpacking an archive into the program folder without ever leaving it
// half-done: the archive is listed and unpacked into a staging folder first,
// its files are then moved in one by one with the ones they replace kept
// aside, so PutBack can restore the folder as it was.
class StagedInstall {
 public:
  explicit StagedInstall(const std::string& workfolder);
  ~StagedInstall();
  StagedInstall(const StagedInstall&) = delete;
  StagedInstall& operator=(const StagedInstall&) = delete;

  // Lists the archive (gzip when its name ends in "z") and unpacks it, or
  // only its members under `onlyfolder` (e.g. "userdata/blocks/"), into the
  // staging folder; an archive with nothing there stages nothing. False,
  // with the reason in `problem`, when tar fails, a member is absolute or
  // climbs out with "..", or a link points out of the folder.
  bool Stage(const std::string& archive, const std::string& onlyfolder, std::string* problem);
  // Every member name the listing gave, after Stage.
  const std::vector<std::string>& Members() const { return members; }
  // Moves the staged files into `target`; on a failure puts back what was
  // moved and answers false.
  bool MoveIn(const std::string& target);
  // Restores the files MoveIn replaced and removes the ones it added.
  void PutBack();

 private:
  std::string work;
  std::string target;
  std::vector<std::string> members;
  std::vector<std::string> moved;     // relative paths now in the target
  std::vector<std::string> keptaside; // of those, the ones that replaced a file
};

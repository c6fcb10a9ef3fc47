#pragma once
#include <SDL/SDL.h>

#include <string>

#include "screens/base/Screen.h"

// The menu in front of the library synchronisation with the data drive: two
// one-way transfers, each offering first a backup ("syncbackup.tar.gz") of
// the side it replaces, the interactive pass, and a restore of each side
// while its archive exists. A backup is written under a temporary name and
// replaces the old archive only once tar succeeded and the archive lists
// whole; a restore unpacks into a staging folder and swaps the libraries in
// only when everything unpacked, so a damaged archive leaves a side as it
// was. Nothing touches the drive's side unless a data drive is mounted.
// Each visit first brings the data drive's software up to date.
class SynchronizeType : public Screen {
 public:
  SynchronizeType();

  void CreateScreen() override;
  bool OnBlit() override { return true; }
  bool OnMouseMotion(const SDL_MouseMotionEvent*) override { return false; }
  bool OnMouseButtonDown(const SDL_MouseButtonEvent*) override { return false; }
  bool OnMouseButtonUp(const SDL_MouseButtonEvent*) override { return false; }
  bool OnShow(bool backpressed) override;
  void OnHide(bool backpressed) override;
  // The first tick of a visit waits for a drive, then brings the data
  // drive's program data and software up to date; true when it armed itself
  // to try again at once.
  bool OnThreadLoop() override;

  // One attempt to mount the drive; closes `win`'s modal loop once mounted.
  void MountUSB(gui::widgets::Window* win);

  bool SyncVLClick(gui::widgets::Button* but);
  bool DORNToVLClick(gui::widgets::Button* but);
  bool VLToDORNClick(gui::widgets::Button* but);
  bool RestoreVLClick(gui::widgets::Button* but);
  bool RestoreDORNClick(gui::widgets::Button* but);

 private:
  // The drive's base folder with a drive mounted now, or "" (no drive, or
  // not a data drive): asks for the drive once.
  std::string MountedBaseFolder();
  // Archives the libraries under `userdata` into `archive`; false, with the
  // old archive kept, when that failed.
  bool Backup(const std::string& progress, const std::string& userdata, const std::string& archive);
  // Applies the package of `kind` to the data drive at `base` with its
  // progress text and success box.
  void UpdateDrive(int kind, const std::string& base);

  // Replaces the libraries under `userdata` by the archive's, then removes
  // the archive; false, with everything as it was, when that failed.
  bool Restore(const std::string& progress, const std::string& userdata, const std::string& archive);

  bool firstrun = false;  // the drive check of this visit is still to run
};

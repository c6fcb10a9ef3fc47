#pragma once
#include <string>
#include <vector>

#include "screens/base/Screen.h"

namespace gui {
namespace widgets {
class MultiLineEdit;
}  // namespace widgets
}  // namespace gui

// The frame of the screens that move data over the USB drive: a status box
// of the newest eleven lines and a step machine that the idle loop advances
// one pass at a time: 1 wait for the drive and mount it, 2 do the work in
// one pass, 3 unmount, 4 wait until unmounted, 5 blink the arrow at the port
// until the operator leaves. Each screen gives its title and its work, and
// may replace the Back handler, a step or the texts through the hooks below.
class UsbTransferScreen : public Screen {
 public:
  // Steps of `usbloadmode`.
  enum Step { WaitForDrive = 1, Work = 2, Unmount = 3, WaitUntilUnmounted = 4, RemovePrompt = 5 };
  // What became of a file offered to a library catalog.
  enum InstallResult { Installed, KeptOld, InstallFailed };
  // The disk space an import needs before it starts and goes on.
  static const int kMinFreeMegs = 200;
  // An import checks the free space again before every so many entries.
  static const int kEntriesPerSpaceCheck = 10;

  UsbTransferScreen(const std::string& name, ScreenType type, const std::string& title);

  void CreateScreen() override;
  bool OnBlit() override;
  bool OnMouseMotion(const SDL_MouseMotionEvent*) override { return false; }
  bool OnMouseButtonDown(const SDL_MouseButtonEvent*) override { return false; }
  bool OnMouseButtonUp(const SDL_MouseButtonEvent*) override { return false; }
  bool OnShow(bool back) override;
  void OnHide(bool back) override;
  bool OnThreadLoop() override;

  // The back button's handler; the screen manager's by default.
  virtual bool BackClick(gui::widgets::Button* but);

  // Appends a status line (the oldest of twelve goes) and redraws the box.
  void AddLine(const std::string& line);
  void SetInstructions(const std::string& text, bool update);

  // Puts `bytes` into the library file `target`: a new file, or one whose
  // bytes are equal, needs no question; another file of that name is
  // replaced only after "Replace" in "MBImportReplace". The bytes go to a
  // temporary file that is checked and renamed, so the old file stays whole
  // until the new one is.
  static InstallResult InstallFile(const std::string& target, const std::string& bytes);
  // The whole content of a drive file; false when it cannot be read.
  static bool ReadBytes(const std::string& path, std::string* bytes);

  gui::widgets::MultiLineEdit* mledit;
  std::vector<std::string> lines;
  int usbloadmode;
  bool loaded;  // the work step installed something; kept until the next work step
  bool flash;

 protected:
  // Step 2, run to its end within one pass. It moves usbloadmode on (to
  // Unmount unless the screen has steps of its own) and sets the closing
  // status line and instructions.
  virtual void DoWork() = 0;
  // Step 1: blinks, and mounts the drive until it is found mounted.
  virtual void WaitForDriveStep();
  // Step 4: waits until the drive is gone, then asks to remove it.
  virtual void WaitUntilUnmountedStep();
  // Step 5: blinks the arrow at the port.
  virtual void RemovePromptStep();
  // Steps the frame does not know; nothing by default.
  virtual void OtherStep() {}
  // The instructions once the drive is found.
  virtual std::string CopyingText() const { return "Copying files, please wait.\n"; }
  // The import screens refuse to open with less than kMinFreeMegs free.
  virtual bool NeedsFreeSpace() const { return false; }
  // Whether status lines also go to standard output.
  virtual bool LogsStatusLines() const { return true; }

  // A visit starts in step 1 with an empty box, `loaded` false and
  // `firstline` in the box.
  void StartVisit(const std::string& firstline);
  void Blink();
  void RedrawView();

 private:
  std::string title;
};

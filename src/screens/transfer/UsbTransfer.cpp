/*
 * Runs the shared frame of the USB transfer screens: CreateScreen builds the window with title,
 * instruction label and status box, and OnThreadLoop advances the step machine one step per call,
 * after a 100 ms sleep. OnShow refuses the visit when the screen needs free space and less than
 * kMinFreeMegs remain; otherwise StartVisit resets to WaitForDrive. WaitForDriveStep hands over to
 * Work once the drive is mounted, and the subclass's DoWork moves the step on. Unmount is issued
 * once before polling in WaitUntilUnmounted, which leads to RemovePrompt. OnHide unmounts any
 * drive still mounted. InstallFile and ReadBytes are static helpers for the import screens.
 */
#include "screens/transfer/UsbTransfer.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/Button.h"
#include "gui/widgets/Label.h"
#include "gui/widgets/MessageBox.h"
#include "mrlib/filesystem.h"
#include "mrlib/mrlib.h"
#include "mrlib/safefile.h"

using gui::core::Rect;
using gui::widgets::Button;

namespace {

// AddLine drops the oldest line before appending once this many are held, so the box never shows
// more than eleven lines.
const size_t kMaxStatusLines = 11;
// Appended to the screen name to reach the label CreateScreen makes, e.g.
// "USBLogCopy.instructions.label" for a screen named "USBLogCopy".
const char kInstructionsLabel[] = ".instructions.label";

// The file's bytes, or false when it cannot be read whole.
bool ReadWholeFile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  // An unopenable file or a read error gives false and leaves *bytes unchanged, so InstallFile
  // then treats the target as different and asks.
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return false;
  *bytes = content.str();
  return true;
}

}  // namespace

// mledit stays null until CreateScreen runs, so AddLine needs CreateScreen called first.
UsbTransferScreen::UsbTransferScreen(const std::string& name, ScreenType type, const std::string& title)
    : Screen(name, type), mledit(nullptr), usbloadmode(WaitForDrive), loaded(false), flash(false), title(title) {}

void UsbTransferScreen::CreateScreen() {
  win.reset(new gui::widgets::Window(name, nullptr, Rect(0, 682, 768, 341), "Window"));
  Glob::ifmgr->AddScreen(this);

  AddBackAndHelpButtons(win.get())->sigClick.connect(this, &UsbTransferScreen::BackClick);
  new gui::widgets::Label(win.get(), "title.label", Rect(84, 20, 600, 30), title, gui::widgets::Label::Center);
  gui::widgets::BoldLabel* instructions = new gui::widgets::BoldLabel(
      win.get(), "instructions.label", Rect(80, 50, 608, 30), "", gui::widgets::Label::Center);
  instructions->SetFontSize(25);
  instructions->SetFontColor(0, 255, 180);
  mledit = new gui::widgets::MultiLineEdit(win.get(), "status.mledit", Rect(20, 120, 728, 200));
  mledit->SetBackgroundColor(Color(255, 255, 255, 255));
  mledit->SetFontColor(0, 0, 0);
}

bool UsbTransferScreen::BackClick(Button* but) { return Glob::ifmgr->DefaultBackHandler(but); }

void UsbTransferScreen::AddLine(const std::string& line) {
  if (LogsStatusLines()) printf("%s::AddLine() %s\n", name.c_str(), line.c_str());
  // Checked before the push, so at most kMaxStatusLines remain after it.
  if (lines.size() >= kMaxStatusLines) lines.erase(lines.begin());
  lines.push_back(line);
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  // Drops the last newline; the text is never empty here because a line was just pushed.
  text.pop_back();
  mledit->SetText(text, false);
  mledit->Update();
}

void UsbTransferScreen::SetInstructions(const std::string& text, bool update) {
  SetTextWidget(name + kInstructionsLabel, text, update);
}

bool UsbTransferScreen::OnShow(bool) {
  // NeedsFreeSpace is false by default, so only screens that override it are checked; returning
  // false keeps the screen from showing.
  if (NeedsFreeSpace() && DideveRid::FreeHDSpaceMegs() < kMinFreeMegs) {
    gui::widgets::MessageBox("MBNotEnoughHDSpace", true)
        .Popup("You don't have enough hard drive space,", "please visit Library Maintenance.", "OK", "", "");
    return false;
  }
  StartVisit("Waiting for USB Drive");
  return true;
}

void UsbTransferScreen::StartVisit(const std::string& firstline) {
  // Every visit starts with the arrow steady, nothing loaded and an empty box.
  flash = false;
  loaded = false;
  usbloadmode = WaitForDrive;
  lines.clear();
  SetInstructions("Insert the USB Drive.", true);
  AddLine(firstline);
}

void UsbTransferScreen::OnHide(bool) {
  if (Glob::app->IsUSBMounted()) Glob::app->UnmountUSB();
  flash = false;
}

bool UsbTransferScreen::OnBlit() {
  Glob::ifmgr->ShowLogo();
  // The arrow is not drawn while the help window covers the screen.
  if (Glob::view && !(helpwin && helpwin->IsVisible())) Glob::view->DrawFlashArrow(flash);
  return true;
}

void UsbTransferScreen::RedrawView() {
  if (Glob::view) Glob::view->Update();
}

void UsbTransferScreen::Blink() {
  flash = !flash;
  RedrawView();
}

bool UsbTransferScreen::OnThreadLoop() {
  // Throttles the machine: every step, including the blinking ones, runs at most about ten times a
  // second.
  mrlib::sleepms(100);
  switch (usbloadmode) {
    case WaitForDrive:
      WaitForDriveStep();
      break;
    case Work:
      // Cleared before the work so `loaded` reports only this work step.
      loaded = false;
      DoWork();
      break;
    case Unmount:
      Glob::app->UnmountUSB();
      // Unmount is requested once; step 4 then polls until the drive is gone.
      usbloadmode = WaitUntilUnmounted;
      break;
    case WaitUntilUnmounted:
      WaitUntilUnmountedStep();
      break;
    case RemovePrompt:
      RemovePromptStep();
      break;
    default:
      OtherStep();
  }
  return false;
}

void UsbTransferScreen::WaitForDriveStep() {
  Blink();
  if (!Glob::app->IsUSBMounted()) {
    // Each pass without a mounted drive tries to mount it and waits another 250 ms before the next
    // check.
    Glob::app->MountUSB();
    mrlib::sleepms(250);
    return;
  }
  // The arrow stops blinking and is redrawn steady before the work begins.
  flash = false;
  RedrawView();
  usbloadmode = Work;
  SetInstructions(CopyingText(), true);
}

void UsbTransferScreen::RemovePromptStep() {
  Blink();
  mrlib::sleepms(400);
}

void UsbTransferScreen::WaitUntilUnmountedStep() {
  if (Glob::app->IsUSBMounted()) return;
  usbloadmode = RemovePrompt;
  SetInstructions("Remove the USB Drive and touch Back.", false);
}

bool UsbTransferScreen::ReadBytes(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  if (!in || in.bad()) return false;
  *bytes = content.str();
  return true;
}

UsbTransferScreen::InstallResult UsbTransferScreen::InstallFile(const std::string& target,
                                                               const std::string& bytes) {
  std::string old;
  if (mrlib::filesystem::exists(target)) {
    // Equal bytes count as Installed without writing or asking.
    if (ReadWholeFile(target, &old) && old == bytes) return Installed;
    const std::string answer = gui::widgets::MessageBox("MBImportReplace", true)
                                   .Popup("'" + mrlib::filesystem::leaf(target) + "' is already in the library.",
                                          "Replace it with the new file?", "Replace", "Skip", "");
    // Skip, or any answer other than "Replace", keeps the old file.
    if (answer != "Replace") return KeptOld;
  }
  // Only a zero return from writefilesafely counts as Installed.
  return mrlib::writefilesafely(target, bytes) == 0 ? Installed : InstallFailed;
}

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "mrlib/filesystem.h"
#include "mrlib/paths.h"
#include "mrlib/process.h"
#include "screens/setup/SewSetup.h"
#include "view/View.h"

namespace fs = mrlib::filesystem;

namespace {

const char kUsbDevices[] = "/sys/class/usb_device/";
const char kInputLinks[] = "/dev/input/by-id/";

// The tablets whose platform recalibrates the touch screen itself when it
// finds the marker file.
bool CalibratesFromMarker(int model) {
  return (model >= Zrt350 && model <= Zrt360) || (model >= N2600 && model <= MSSurfacePro3);
}

// The first line of a device's product file (at most 255 characters); false
// when the file does not open.
bool ProductName(const std::string& device, std::string& name) {
  std::ifstream in(mrlib::SystemPath(kUsbDevices + fs::leaf(device) + "/device/product"), std::ios::binary);
  if (!in) return false;
  char text[256] = {};
  in.read(text, 255);
  name = std::string(text, size_t(in.gcount()));
  name = name.substr(0, name.find('\n'));
  return true;
}

// The names a directory lists now, by `name` (entries it cannot name are
// left out), in the directory's own order.
std::vector<std::string> Names(const char* directory, bool (*name)(const std::string&, std::string&)) {
  std::vector<std::string> names;
  std::string each;
  for (const std::string& entry : fs::listdir(mrlib::SystemPath(directory), true, false))
    if (name(entry, each)) names.push_back(each);
  return names;
}

bool LinkName(const std::string& entry, std::string& name) {
  name = fs::leaf(entry);
  return true;
}

// About a second with the progress box up, while the operator plugs in.
void WaitWithProgress() {
  InterfaceManager& ifmgr = *Glob::ifmgr;
  ifmgr.ShowProgress("Finding mouse...", 250, -1, "Cancel", true);
  for (int i = 0; i < 100; ++i) {
    usleep(10000);
    ifmgr.UpdateProgress();
  }
  ifmgr.HideProgress(false);
}

}  // namespace

void SewSetup::Ask(const char* box, const std::string& line1, const std::string& line2, const char* button1,
                   const char* button2) {
  textbox.reset(new gui::widgets::MessageBox(box, true));
  response = textbox->Popup(line1, line2, button1, button2, "");
}

bool SewSetup::TouchCalClick(gui::widgets::Button*) {
  showkeypad = false;
  RedrawView();
  Ask("MBSureRecalibrate", "Are you sure you want to recalibrate", "the touch screen?", "Yes", "No");
  if (response != "Yes") return true;
  if (CalibratesFromMarker(DideveRid::hwver)) {
    std::ofstream(mrlib::SystemPath("/tmp/calibrate"));
    usleep(500000);
    Glob::ifmgr->PurgeEvents();
    return true;
  }
  if (mrlib::runprocess({mrlib::ProgramRoot() + "libs/slim_touchscr-1.5.6/calibrate"}).status < 0)
    printf("SetSetup::TouchCalClick() Error executing calibrate\n");
  Ask("MBRestartForCalibration", "The system needs to be restarted to update", "the touch screen calibration", "OK",
      "");
  // The restart ends the program as the power switch would: what the
  // shut-down keeps must be kept first.
  DideveRid& app = *Glob::app;
  app.SaveProjectTimer();
  app.SaveBeforePowerOff();
  Glob::ifmgr->ShowMessage("Rebooting, please wait...");
  if (mrlib::runprocess({"/sbin/reboot"}).status < 0) printf("SewSetup::TouchCalClick() Error executing /sbin/reboot\n");
  return true;
}

// Lists the devices, asks for the new one to be plugged in and lists them
// again: the first name not seen before is the mouse. False on Cancel; an
// empty `found` when nothing new appeared.
bool SewSetup::FindNewDevice(const char* directory, bool (*name)(const std::string&, std::string&),
                             std::string& found) {
  found.clear();
  Ask("RemoveMouse", "Please remove the mouse or the wireless receiver.", "", "Cancel", "Continue");
  if (response == "Cancel") return false;
  usleep(1000000);
  const std::vector<std::string> before = Names(directory, name);
  Ask("InsertMouse", "Please plug in the mouse or the wireless receiver.", "", "Continue", "");
  WaitWithProgress();
  for (const std::string& each : Names(directory, name))
    if (std::find(before.begin(), before.end(), each) == before.end()) {
      found = each;
      break;
    }
  return true;
}

bool SewSetup::MouseRegClick(gui::widgets::Button*) {
  DideveRid& app = *Glob::app;
  std::string mouse;
  const char* method = "/SYS/CLASS";
  if (fs::exists(mrlib::SystemPath(kUsbDevices)) && !FindNewDevice(kUsbDevices, ProductName, mouse)) return false;
  if (mouse.empty() && fs::exists(mrlib::SystemPath(kInputLinks))) {
    method = "/DEV/INPUT";
    if (!FindNewDevice(kInputLinks, LinkName, mouse)) return false;
  }
  if (mouse.empty()) {
    Ask("MouseNotFound", "No mouse was found.", "Please repeat registration", "Continue", "");
    app.SetStr("mousename", "");
    return true;
  }
  Ask("FoundMouse", "Mouse found:", mouse, "Continue", "");
  printf("%s Mouse found: %s\n", method, mouse.c_str());
  app.SetStr("mousename", mouse);
  return true;
}

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/DideveRid.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "mrlib/filesystem.h"
#include "mrlib/paths.h"
#include "mrlib/safefile.h"
#include "screens/setup/SewSetup.h"
#include "view/View.h"

namespace fs = mrlib::filesystem;

namespace {

const int kSlots = 3;

std::string SysnoPath() { return ConfigStore::ConfPath("sysno"); }
std::string StorePath() { return mrlib::ProgramRoot() + Glob::app->conffilename; }

int WriteSysno(int n) { return mrlib::writefilesafely(SysnoPath(), std::to_string(n) + "\n"); }

// The whole file, or false when it cannot be read.
bool ReadSlotFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  if (!in || !(content << in.rdbuf())) return false;
  bytes = content.str();
  return true;
}

}  // namespace

// The store is written first, so changes only made in memory reach the
// slot before the slot is copied over the store. Without a readable slot
// number the machine is slot 1, and slots that do not exist yet start from
// the current configuration; slots that exist keep their machines.
void SewSetup::ActivateSlot() {
  DideveRid& app = *Glob::app;
  app.conftainted = true;
  app.WriteConfig();
  sysno = fs::readfiletoint(SysnoPath());
  if (sysno < 0) {
    sysno = 1;
    WriteSysno(1);
    for (int slot = 1; slot <= kSlots; ++slot)
      if (!fs::exists(ConfigStore::SlotPath(slot))) ConfigStore::CopyFile(StorePath(), ConfigStore::SlotPath(slot));
  } else {
    ConfigStore::CopyFile(ConfigStore::SlotPath(sysno), StorePath());
  }
  app.LoadConfig();
}

bool SewSetup::GetMachineConfig(int n) {
  const int before = sysno;
  const bool switched = SwitchSlot(n);
  if (!switched) {
    printf("SewSetup::GetMachineConfig(%d) failed, machine #%d stays active\n", n, before);
    textbox.reset(new gui::widgets::MessageBox("SlotSwitch", true));
    response = textbox->Popup("Machine #" + std::to_string(n) + " could not be loaded.",
                              "Machine #" + std::to_string(before) + " stays active.", "OK", "", "");
  }
  FillRows();
  Glob::view->Update();
  ShowRepairNotice();
  return switched;
}

// Every file in conf/ ends as it was unless the whole switch succeeds: the
// store is written, the slot copied over it, and only then does "sysno"
// name the new slot; if that fails the store gets its old bytes back.
bool SewSetup::SwitchSlot(int n) {
  DideveRid& app = *Glob::app;
  app.conftainted = true;
  if (app.WriteConfig() != 0) return false;
  std::string oldstore;
  if (!ReadSlotFile(StorePath(), oldstore)) return false;
  if (!ConfigStore::CopyFile(ConfigStore::SlotPath(n), StorePath())) return false;
  if (WriteSysno(n) != 0) {
    mrlib::writefilesafely(StorePath(), oldstore);
    return false;
  }
  sysno = n;
  app.conffilename = "conf/stitch.conf";
  app.LoadConfig();
  return true;
}

#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "app/core/Glob.h"
#include "boardsim/BoardServer.h"
#include "gui/widgets/ScriptedAnswers.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"
#include "support/AppFixture.h"
#include "support/BoardLink.h"
#include "support/TempRoot.h"

namespace testsupport {

// The program's screens talking to the simulated board, linked in a
// throw-away system root where the link looks for its adapter.
class OnTheBoard : public GuiAppFixture {
 protected:
  void SetUp() override {
    GuiAppFixture::SetUp();
    sysroot.reset(new TempSysRoot);
    std::filesystem::create_directories(sysroot->path + "/dev");
    server.reset(new boardsim::BoardServer(sysroot->path + "/dev/ttyUSB0"));
    ASSERT_EQ(server->Error(), "");
    server->Start();
    (new MicroComm)->connected = true;
    Glob::qmgr.reset(new QuiltManager);
  }
  void TearDown() override {
    gui::widgets::ScriptedAnswers::Clear();
    Glob::micro.reset();
    server->Stop();
    server.reset();
    sysroot.reset();
    GuiAppFixture::TearDown();
  }

  void Control(const std::string& line) { ASSERT_EQ(server->Control(line), ""); }
  template <class F>
  auto Board(F f) {
    return server->With(f);
  }
  boardsim::BoardCore::Axis Axis(int axis) {
    return server->With([axis](boardsim::BoardCore& b) { return b.axis[axis]; });
  }
  std::string TakeHeard() { return testsupport::TakeHeard(*server); }
  std::unique_ptr<TempSysRoot> sysroot;
  std::unique_ptr<boardsim::BoardServer> server;
};

}  // namespace testsupport

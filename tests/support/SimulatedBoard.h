#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/core/Glob.h"
#include "boardsim/BoardServer.h"
#include "motion/MicroComm.h"
#include "support/TempRoot.h"

namespace testsupport {

// The motion board simulated on a pseudo-terminal at /dev/ttyUSB0 of a
// throw-away system root, with the program's motion link (Glob::micro)
// linked to it while this lives.
class SimulatedBoard {
 public:
  SimulatedBoard() : sysroot(new TempSysRoot) {
    std::filesystem::create_directories(sysroot->path + "/dev");
    server.reset(new boardsim::BoardServer(sysroot->path + "/dev/ttyUSB0"));
    if (!server->Error().empty()) return;
    server->Start();
    (new MicroComm)->connected = true;
  }
  ~SimulatedBoard() {
    Glob::micro.reset();
    server->Stop();
  }
  SimulatedBoard(const SimulatedBoard&) = delete;
  SimulatedBoard& operator=(const SimulatedBoard&) = delete;

  std::string Error() const { return server->Error(); }

  std::unique_ptr<TempSysRoot> sysroot;
  std::unique_ptr<boardsim::BoardServer> server;
};

}  // namespace testsupport

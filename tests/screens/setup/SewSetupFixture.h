#pragma once
#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "screens/setup/SewSetup.h"
#include "support/OnTheBoard.h"

namespace sewsetuptest {

// The hardware model for one test.
class ScopedModel {
 public:
  explicit ScopedModel(int model) : old(DideveRid::hwver) { DideveRid::hwver = model; }
  ~ScopedModel() { DideveRid::hwver = old; }

 private:
  int old;
};

// The machine set-up screen shown as Utilities shows it.
inline SewSetup* ShownSetup() {
  Glob::ifmgr->currentmode = PreferenceMode;
  EXPECT_TRUE(Glob::ifmgr->ShowScreen("SewSetup"));
  return dynamic_cast<SewSetup*>(Glob::ifmgr->activescreen.get());
}

// The screen on the simulated board, its lift motors instant.
class SewSetupBoardTest : public testsupport::OnTheBoard {
 protected:
  void SetUp() override {
    OnTheBoard::SetUp();
    Control("lifttime 0");
  }
};

}  // namespace sewsetuptest

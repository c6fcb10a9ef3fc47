#pragma once
// The record screen on the simulated board, shared by its test programs.
#include <cmath>
#include <string>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "model/QuiltManager.h"
#include "motion/MicroComm.h"
#include "screens/needle/Record.h"
#include "support/OnTheBoard.h"
#include "support/StandInScreen.h"

// The record screen on the simulated board, opened from the main menu the
// way its pattern button does it.
class RecordScreenFixture : public testsupport::OnTheBoard {
 protected:
  void SetUp() override {
    OnTheBoard::SetUp();
    Control("lifttime 0");
    Control("hand 0 0");
    Glob::micro->GetXY(&origin.x, &origin.y);
    for (const char* name : {"MainMenu", "SaveQuiltOrPattern", "QEditAdd"}) testsupport::StandInScreen(name);
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("MainMenu"));
    Glob::qmgr->Init();
    Glob::ifmgr->currentmode = RecordMode;
    ASSERT_TRUE(Glob::ifmgr->ShowScreen("Record"));
    screen = dynamic_cast<Record*>(Glob::ifmgr->activescreen.get());
    ASSERT_NE(screen, nullptr);
  }
  // The head moved by hand to a quilt point, then one pass of the idle loop.
  void HandTo(entities::Point p) {
    const MicroComm& micro = *Glob::micro;
    Control("hand " + std::to_string(std::lround((p.x - origin.x) * micro.Xres)) + " " +
            std::to_string(std::lround((p.y - origin.y) * micro.Yres)));
    screen->EventThreadLoop();
  }
  // A pass with the needle taken to be at p.
  void PassAt(entities::Point p) {
    screen->curposx = p.x;
    screen->curposy = p.y;
    screen->OnThreadLoop();
  }
  unsigned Samples() { return screen->actpat->points.empty() ? 0 : screen->actpat->points[0].size(); }
  bool Visible(const std::string& name) { return screen->FindChildWidget("Record." + name)->IsVisible(); }
  std::string Shown() { return Glob::ifmgr->activescreen->name; }

  entities::Point origin;
  Record* screen = nullptr;
};


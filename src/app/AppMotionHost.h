#pragma once
#include "motion/MotionHost.h"

class DideveRid;

// What the motion link needs of the running program: the application's
// hardware model, shut-down flag and time counters, the View's status line
// and the program's message boxes.
class AppMotionHost : public MotionHost {
 public:
  explicit AppMotionHost(DideveRid& app) : app(app) {}

  int HardwareModel() const override;
  bool ShuttingDown() const override;
  void ShowLinkStatus(const std::string& text) override;
  void ShowMessage(const std::string& boxname, const std::string& line1, const std::string& line2,
                   const std::string& button) override;
  StitchClock& Clock() override;

 private:
  DideveRid& app;
};

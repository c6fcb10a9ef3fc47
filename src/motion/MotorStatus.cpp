#include <string>

#include "gui/widgets/Window.h"
#include "motion/MicroComm.h"

// Lets a motor set-up panel show where both lift motors stand, from a fresh
// reading of each.
void MicroComm::MotorStatusIdleSignal(gui::widgets::Window* window) {
  GetXMotorPosition();
  std::string status = std::string("X Motor: ") + (XMotorUp ? "UP        " : "DOWN  ");
  GetYMotorPosition();
  status += std::string("Y Motor: ") + (YMotorUp ? "UP  " : "DOWN");
  gui::widgets::Widget* label = window->FindChild("MoveMotors.status.label");
  if (!label) return;
  label->SetBackgroundColor(Color(0x202070FFu));
  label->SetText(status, true);
}

/*
 * Tunes the X or Y motor engagement strength automatically. One routine, AutoSetup, serves both
 * axes; an AutoAxis descriptor supplies the row, the config key, the dialog and widget texts, a
 * dead-motor threshold and pointers to the MicroComm members that lift, drop, wait and measure.
 * After the operator confirms, AutoSetup raises the row's value one step per pass and measures
 * travel both ways. It ends on two agreeing passes, on a sudden drop in travel, on no travel at
 * high strength, on a touch of Stop, or at the strongest setting, and then writes the final value
 * to the config.
 */
#include <cmath>
#include <cstdio>

#include "app/DideveRid.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "gui/widgets/MessageBox.h"
#include "motion/MicroComm.h"
#include "screens/setup/SewSetup.h"
#include "view/View.h"

namespace {

// Starting strength, highest strength tried, and the value used after a suspected motor or sensor
// failure.
const int kFirstStrength = 2;
const int kStrongest = 20;
const int kDeadMotorStrength = 3;
// A leg must carry the head further than this to count.
const float kGoodLeg = 0.5f;
// Two passes agree when both legs differ by less than this.
const float kSameTravel = 0.02f;

}  // namespace

// The per-axis description AutoSetup works from; `row` indexes itemvalue, so the axis's row on
// screen shows the strength as it changes.
struct SewSetup::AutoAxis {
  int row;
  const char* key;
  const char* box;
  const char* clearance;
  const char* instruction;
  const char* button;
  const char* logname;
  int deadabove;  // a strength above this with no travel means a dead motor or sensor
  // Members of MicroComm, called on the shared instance as (micro.*lift)() and so on.
  int (MicroComm::*lift)();
  int (MicroComm::*drop)();
  int (MicroComm::*wait)();
  entities::Point (MicroComm::*measure)();
};

namespace {

// X axis: row 0, key machine.xdroptime, and no travel above strength 14 is taken for a failure.
const SewSetup::AutoAxis kAutoX = {0,
                         "machine.xdroptime",
                         "Auto Adjust X",
                         " clearance to the left of the needle.",
                         "Adjusting X-Motor engagement strength...",
                         "SewSetup.autox.but",
                         "X",
                         14,
                         &MicroComm::LiftXMotor,
                         &MicroComm::DropXMotor,
                         &MicroComm::WaitForXMotor,
                         &MicroComm::AutoAdjustX};
// Y axis: row 1, key machine.ydroptime, and the failure threshold is lower, at strength 9.
const SewSetup::AutoAxis kAutoY = {1,
                         "machine.ydroptime",
                         "Auto Adjust Y",
                         " clearance behind the needle.",
                         "Adjusting Y-Motor engagement strength...",
                         "SewSetup.autoy.but",
                         "Y",
                         9,
                         &MicroComm::LiftYMotor,
                         &MicroComm::DropYMotor,
                         &MicroComm::WaitForYMotor,
                         &MicroComm::AutoAdjustY};

// A blocking warning with a single Continue button.
void Warn(const char* box, const char* line) {
  gui::widgets::MessageBox warning(box, true);
  warning.Popup(line, "Please contact Support", "Continue", "", "");
}

}  // namespace

bool SewSetup::AutoXClick(gui::widgets::Button*) { return AutoSetup(kAutoX); }
bool SewSetup::AutoYClick(gui::widgets::Button*) { return AutoSetup(kAutoY); }

// Takes every pending event; true when one was a touch on the Stop button,
// in the same logical coordinates as every other touch.
bool SewSetup::StopTouched() {
  SDL_Event event;
  // The Stop button area is 120 pixels wide, centred on the view, and spans from 134 to 14 pixels
  // above the screen bottom; with h = 768 a touch counts for y between 634 and 754.
  const int cx = Glob::view->Width() / 2;
  const int h = gui::core::App::screen ? gui::core::App::screen->h : 0;
  while (SDL_PollEvent(&event)) {
    if (event.type != SDL_MOUSEBUTTONDOWN) continue;
    Uint16 x = event.button.x, y = event.button.y;
    // Touches are corrected before the hit test; events of any other type are consumed and
    // dropped.
    if (gui::core::App::app) gui::core::App::app->CorrectCoordinates(x, y);
    if (x > cx - 60 && x < cx + 60 && y > h - 134 && y < h - 14) return true;
  }
  return false;
}

// Presses the wheel one drop unit harder per pass until two passes in a row
// carry the head the same good distance both ways; a flexing bracket and a
// dead motor or sensor end the search early.
bool SewSetup::AutoSetup(const AutoAxis& axis) {
  MicroComm& micro = *Glob::micro;
  DideveRid& app = *Glob::app;
  selected = -1;
  RedrawView();
  // The motors are released before the operator positions the needle, and they stay released if
  // the dialog is cancelled.
  micro.ReleaseMotors();
  {
    gui::widgets::MessageBox question(axis.box, true);
    // Cancel returns false before any widget or setting changes.
    if (question.Popup("Move the needle to the desired location.", std::string("Allow 1\"") + axis.clearance,
                       "Cancel", "Start", "") == "Cancel")
      return false;
  }
  SetTextWidget("SewSetup.instructions.label", axis.instruction, false);
  HideWidget("SewSetup.finished.but", false);
  SetActiveWidget(axis.button, true, true);

  int& strength = itemvalue[axis.row];
  strength = kFirstStrength;
  // The stored key starts one below the first strength, at 1, before the first engagement.
  app.SetInt(axis.key, strength - 1);
  RedrawView();
  // The lift, wait, drop, wait order is kept for every engagement.
  auto engage = [&] {
    (micro.*axis.lift)();
    (micro.*axis.wait)();
    (micro.*axis.drop)();
    (micro.*axis.wait)();
  };
  engage();
  ShowWidget("SewSetup.stop.but", true);

  // `best` is the largest total of a good pass, and `beststrength` is where it happened. The last
  // legs start at 0, so the first pass can never count as stable: a good leg exceeds 0.5.
  float best = 0, lasta = 0, lastb = 0;
  int beststrength = 0;
  while (true) {
    const entities::Point travel = (micro.*axis.measure)();
    const float a = travel.x, b = travel.y;
    const bool good = a > kGoodLeg && b > kGoodLeg;
    if (good && a + b > best) {
      best = a + b;
      beststrength = strength;
    }
    // Flexing means that a good total above 1 was seen and the current total falls under 80% of
    // it; with best 2.0, a total of 1.5 (under 1.6) returns to the best strength.
    if (best > 1 && 0.8f * best > a + b) {
      puts("Bracket flexing");
      Warn("Flexing Bracket", "Possible motor bracket flexing.");
      strength = beststrength;
      app.SetInt(axis.key, strength);
      engage();
      break;
    }
    // `best` stays under 0.1 only while no good pass has occurred, since a good pass gives a total
    // above 1.
    if (strength > axis.deadabove && best < 0.1f) {
      puts("Motor/sensor failure");
      Warn("Sensor Failure", "Possible motor/sensor failure.");
      strength = kDeadMotorStrength;
      app.SetInt(axis.key, strength);
      engage();
      break;
    }
    printf("Auto Adjust %s: strength: %d x: %.2f y: %.2f diff: %.2f max: %.2f\n", axis.logname, strength, a, b,
           std::fabs(a - b), best);
    // Stable means a good pass whose legs each lie within 0.02 of the previous pass.
    const bool stable = good && std::fabs(a - lasta) < kSameTravel && std::fabs(b - lastb) < kSameTravel;
    lasta = a;
    lastb = b;
    if (stable) break;
    // Stop releases the motors and keeps the strength reached so far.
    if (StopTouched()) {
      micro.ReleaseMotors();
      break;
    }
    // At 20 the loop ends without going higher.
    if (strength >= kStrongest) break;
    ++strength;
    RedrawView();
  }
  // Every exit stores the final strength, which repeats the value already set after flexing or
  // failure.
  app.SetInt(axis.key, strength);
  SetActiveWidget(axis.button, false, true);
  SetTextWidget("SewSetup.instructions.label", "Touch the item you want to change.", false);
  micro.ReleaseMotors();
  selected = -1;
  RedrawView();
  UpdateView();
  return true;
}

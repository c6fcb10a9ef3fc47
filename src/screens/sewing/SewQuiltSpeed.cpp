// The two speeds of a run, their read-outs, and the diagnostic keys.
#include <cstdio>
#include <string>

#include "app/DideveRid.h"
#include "app/core/Glob.h"
#include "gui/core/App.h"
#include "model/QuiltManager.h"
#include "screens/sewing/SewQuilt.h"

namespace {

// Limits are compared as the stored floats; steps are taken in double.
const double kStep = 0.1;

std::string SpeedText(const char* what, float ips, bool metric) {
  char text[64];
  if (metric)
    snprintf(text, sizeof text, "%s: %.1fcm/s", what, ips * 2.54);
  else
    snprintf(text, sizeof text, "%s: %.1f\"/s", what, ips);
  return text;
}

// Flips an on/off key between 1 and -1; true when it is on now.
bool ToggleKey(const char* key) {
  const bool on = Glob::app->ReadInt(key) != 1;
  Glob::app->SetInt(key, on ? 1 : -1);
  return on;
}

}  // namespace

// A time is told only while the speed is nearly constant, and only when it
// can be: no speed or no path gives none.
void SewQuilt::UpdateSpeedLabels() {
  SetTextWidget("SewQuilt.maxspeed.label", SpeedText("Speed", maxips, metric), false);
  SetTextWidget("SewQuilt.minspeed.label", SpeedText("Details", minips, metric), false);
  if (maxips - minips > 0.5f) {
    HideWidget("SewQuilt.time.label", false);
    ShowWidget("SewQuilt.regulator.label", false);
    return;
  }
  HideWidget("SewQuilt.regulator.label", false);
  const SequenceManager* seq = Glob::qmgr ? Glob::qmgr->seqmgr.get() : nullptr;
  if (minips <= 0 || !seq || seq->sequence.empty()) {
    HideWidget("SewQuilt.time.label", false);
    return;
  }
  const float minutes = (seq->sequence.back().distance - curdistance) / minips / 60 + DwellTime();
  char text[64];
  snprintf(text, sizeof text, "Remaining Time: %.1fmin.", minutes);
  SetTextWidget("SewQuilt.time.label", text, false);
  ShowWidget("SewQuilt.time.label", false);
}

bool SewQuilt::MinUpClick(gui::widgets::Button*) {
  minips = float(minips < 2.99f ? minips + kStep : 3.0);
  if (minips > maxips) {
    maxips = minips;
    Glob::app->SetFloat("sew.maxips", maxips);
  }
  Glob::app->SetFloat("sew.minips", minips);
  UpdateSpeedLabels();
  return true;
}

bool SewQuilt::MinDownClick(gui::widgets::Button*) {
  minips = float(minips > 0.2f ? minips - kStep : 0.1);
  Glob::app->SetFloat("sew.minips", minips);
  UpdateSpeedLabels();
  return true;
}

bool SewQuilt::MaxUpClick(gui::widgets::Button*) {
  maxips = float(maxips < 3.99f ? maxips + kStep : 4.0);
  Glob::app->SetFloat("sew.maxips", maxips);
  UpdateSpeedLabels();
  return true;
}

bool SewQuilt::MaxDownClick(gui::widgets::Button*) {
  maxips = float(maxips > 0.4f ? maxips - kStep : 0.4);
  if (maxips < minips) {
    minips = maxips;
    Glob::app->SetFloat("sew.minips", minips);
  }
  Glob::app->SetFloat("sew.maxips", maxips);
  UpdateSpeedLabels();
  return true;
}

// F8 switches the obstruction read-out, F11 the needle trace (which starts
// afresh each time it is switched on).
bool SewQuilt::OnKeyDown(const SDL_KeyboardEvent* event) {
  switch (event->keysym.sym) {
    case SDLK_F8:
      ToggleKey("bumpdisplay");
      break;
    case SDLK_F11:
      if (ToggleKey("sewquilt.trace")) trace.clear();
      break;
    default:
      return false;
  }
  gui::core::App::PurgeEvents();
  return true;
}

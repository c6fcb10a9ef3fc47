// The timer box "TimerMsg": project and stitching times, with a reset.
#include "app/TimerBox.h"

#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"

TimerLines FormatTimers(const StitchClock& clock, bool projectpause) {
  const float projectminutes =
      projectpause ? float(clock.projecttime0 / 60)
                   : float((clock.pt.tv_sec - clock.pt0.tv_sec) + clock.projecttime0) / 60;
  const int projecthours = int(projectminutes / 60);
  char line[96];
  snprintf(line, sizeof line, projectpause ? "PROJECT TIME: %d hr %d min (paused)" : "PROJECT TIME: %d hr %d min",
           projecthours, int(projectminutes - 60 * projecthours));
  TimerLines lines;
  lines.project = line;

  const float stitchminutes = float(clock.stitchtime0 / 60);
  const int stitchhours = int(stitchminutes / 60);
  // The half minute keeps the share defined for a project time of zero.
  const int percent = int(100 * stitchminutes / (projectminutes + 0.5f));
  snprintf(line, sizeof line, "STITCHING TIME: %d hr %d min", stitchhours, int(stitchminutes - 60 * stitchhours));
  lines.stitchingtime = line;
  snprintf(line, sizeof line, " %c%d %s", '(', percent, "%)");
  lines.stitching = lines.stitchingtime + line;
  return lines;
}

void InterfaceManager::ShowTimers() {
  DideveRid* app = Glob::app.get();
  // ReadInt gives -1 for a missing or empty "timersdisabled", so the box shows only then or for a
  // negative value.
  if (!app || app->ReadInt("timersdisabled") >= 0) return;
  gui::widgets::MessageBox box("TimerMsg", true);
  // Stamping pt now brings a running project time up to date.
  app->pt = StitchClock::Now();
  const TimerLines lines = FormatTimers(*app, app->projectpause);
  // Popup returns the text of the chosen button; anything but "Reset" leaves the times as they
  // are.
  if (box.Popup(lines.project, lines.stitching, "Reset", "Continue", "") != "Reset") return;
  // Both the fields and their stored copies are zeroed and the store is written, so the reset
  // survives a restart.
  app->projecttime0 = 0;
  app->pt0 = StitchClock::Now();
  app->SetFloat("timer.projecttime", 0);
  app->projectpause = false;
  app->SetInt("timer.projectpause", 0);
  app->stitchtime0 = 0;
  app->SetFloat("timer.stitchtime", 0);
  app->WriteConfig();
}

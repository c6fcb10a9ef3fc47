// The idle step: the work loop of the screen on show and the periodic
// housekeeping.
#include <time.h>

#include <cstdio>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "motion/MicroComm.h"
#include "screens/base/Screen.h"
#include "view/View.h"

namespace {

const int kTooManyOpenFiles = 500;
// The View counts as stale when it was last drawn longer ago than this.
const double kStaleViewSeconds = 0.5;
const int kLowBatteryPercent = 10;

bool ViewIsStale() { return Glob::view && Glob::view->updatetimer.curseconds() > kStaleViewSeconds; }

void RedrawView() {
  if (Glob::view) Glob::view->Update();
}

// Moves the simulated needle position while an arrow key is held.
void NudgeFakePosition(int sym, SDLMod mod) {
  if (!Glob::micro) return;
  const float step = (mod & (KMOD_LSHIFT | KMOD_RSHIFT)) ? 0.001f : 0.01f;
  entities::Point& p = Glob::micro->FakeXY;
  switch (sym) {
    case SDLK_UP: p.y += step; break;
    case SDLK_DOWN: p.y -= step; break;
    case SDLK_RIGHT: p.x += step; break;
    case SDLK_LEFT: p.x -= step; break;
    default: break;
  }
}

// The charger is watched on the models that show its icon always, elsewhere
// only when the icon is switched on.
bool WatchesCharger(DideveRid& app) {
  switch (DideveRid::hwver) {
    case Zrt150:
    case Zrt250:
    case Zrt350:
    case Zrt360:
      return app.ReadInt("chargericon") > 0;
    default:
      return true;
  }
}

// How long the warning beep sounds for a "warningsound" setting; 0 leaves it on.
double BeepSeconds(int warningsound) {
  if (warningsound == 1) return 1;
  if (warningsound >= 2 && warningsound <= 7) return 5.0 * (warningsound - 1);
  return 0;
}

}  // namespace

bool DideveRid::IdleThreadLoop() {
  if (TerminationSignal() != 0 && !IsShutdown()) {
    printf("APP::IdleThreadLoop() signal %d, shutting down\n", TerminationSignal());
    Shutdown();
    return false;
  }
  if (!Glob::ifmgr) return true;
  // The step may change the screen on show; this one stays alive meanwhile.
  const InterfaceManager::ScreenPtr screen = Glob::ifmgr->activescreen;
  const bool more = screen && screen->EventThreadLoop();

  if (hwver == Zrt360 && lastkeycode == SDLK_LALT && keydowntime.curseconds() > 1) {
    printf("t360 SNAPSHOT\n");
    Snapshot();
    keydowntime.start();
    lastkeycode = 0;
  }

  Housekeeping& h = housekeeping;
  if (h.firstrun) {
    h.timer60sec.start();
    h.firstrun = false;
    h.lastbatterycharge = batterycharge = BatteryCharge();
    RedrawView();
  } else {
    if (keydown) NudgeFakePosition(keydownsym, keydownmod);
    if (h.timer60sec.curseconds() >= 60) EveryMinute();
    if (h.timer1sec.curseconds() >= 1) EverySecond();
    if (h.update) RedrawView();
    h.update = false;
  }

  if (!IsShutdown()) EndWarningBeep();
  return more;
}

void DideveRid::EveryMinute() {
  Housekeeping& h = housekeeping;
  const int openfiles = NumFilesOpen();
  if (openfiles > kTooManyOpenFiles) {
    printf("ERROR: There are currently %d files open, system crash imminent.\n", openfiles);
    LogOpenFiles();
  }
  batterycharge = BatteryCharge();
  if (batterycharge != h.lastbatterycharge) {
    printf("BATTERY: %d%%%% %d%%%%\n", batterycharge, h.lastbatterycharge);
    if (batterycharge <= kLowBatteryPercent) h.update = true;
  }
  h.lastbatterycharge = batterycharge;
  const time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  printf("[%02d:%02d]\n", local.tm_hour, local.tm_min);
  SaveProjectTimer();
  if (ViewIsStale()) h.update = true;
  h.timer60sec.start();
}

void DideveRid::EverySecond() {
  Housekeeping& h = housekeeping;
  if (WatchesCharger(*this)) {
    const bool mains = ACAdapterOn();
    if (mains != chargeron) {
      chargeron = mains;
      if (ViewIsStale()) {
        printf("Charger Icon Refreshed\n");
        h.update = true;
      }
    }
  }
  fflush(stdout);
  h.timer1sec.start();
}

void DideveRid::EndWarningBeep() {
  MicroComm* micro = Glob::micro.get();
  if (!micro || !micro->beepon) return;
  const double length = BeepSeconds(ReadInt("warningsound"));
  if (length > 0 && micro->warningtimer.curseconds() > length - 0.5) micro->BeepOff();
}

void DideveRid::SaveProjectTimer() {
  pt = StitchClock::Now();
  if (projectpause) pt0.tv_sec = pt.tv_sec;
  SetInt("timer.projectpause", projectpause ? 1 : 0);
  const bool disabled = ReadInt("timersdisabled") >= 1;
  SetFloat("timer.projecttime", disabled ? 0.0f : float(pt.tv_sec - pt0.tv_sec + projecttime0));
}

// The hardware keys of each tablet model and the few keyboard keys the
// application itself answers.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "motion/MicroComm.h"

namespace {

const int kAnyScancode = -1;

// One button of a model: key symbol (0 for a button SDL does not name) and
// scancode, and its action. A model's buttons are tried in order.
struct KeyRule {
  int sym;
  int scancode;
  int code;
};

struct ModelKeys {
  std::vector<int> models;
  std::vector<KeyRule> rules;
};

const ModelKeys kModelKeys[] = {
    {{Zrt150}, {{0, kAnyScancode, ProgramUpdateKey}, {SDLK_LCTRL, kAnyScancode, DataRescueKey},
                {SDLK_KP_ENTER, kAnyScancode, SnapshotKey}}},
    {{Zrt250}, {{SDLK_F3, kAnyScancode, ProgramUpdateKey}, {0, 222, DataRescueKey},
                {SDLK_KP_MULTIPLY, kAnyScancode, SnapshotKey}}},
    {{Zrt350}, {{0, 123, ProgramUpdateKey}, {0, kAnyScancode, DataRescueKey},
                {SDLK_LALT, kAnyScancode, SnapshotKey}}},
    {{AsusEP121}, {{0, 123, DataRescueKey}, {0, kAnyScancode, ProgramUpdateKey},
                   {SDLK_LCTRL, kAnyScancode, SnapshotKey}}},
    {{VLPad, N2600}, {{SDLK_DOWN, kAnyScancode, ProgramUpdateKey}, {0, kAnyScancode, DataRescueKey},
                      {SDLK_UP, kAnyScancode, DataRescueKey}, {SDLK_RETURN, kAnyScancode, SnapshotKey}}},
    {{VLPad2}, {{SDLK_ESCAPE, kAnyScancode, ProgramUpdateKey}, {SDLK_LCTRL, 37, ProgramUpdateKey},
                {SDLK_LCTRL, kAnyScancode, NoKeyAction}, {0, 124, DataRescueKey},
                {SDLK_d, kAnyScancode, SnapshotKey}}},
    // Left Alt of this model is timed by the application (one press or two).
    {{Zrt360}, {{0, 123, ProgramUpdateKey}, {0, kAnyScancode, DataRescueKey}}},
    {{MSIWindpad}, {{SDLK_LCTRL, kAnyScancode, ProgramUpdateKey}, {0, 151, DataRescueKey},
                    {SDLK_LSUPER, kAnyScancode, SnapshotKey}}},
    {{Cetrix}, {{0, 122, ProgramUpdateKey}, {0, 123, ProgramUpdateKey}, {0, 124, DataRescueKey},
                {SDLK_RETURN, kAnyScancode, SnapshotKey}}},
    {{MSSurfacePro3}, {{0, 122, ProgramUpdateKey}, {0, 124, DataRescueKey}, {0, 123, SnapshotKey},
                       {SDLK_LSUPER, kAnyScancode, SnapshotKey}}},
    {{CubeI7, CubeMix}, {{0, 122, ProgramUpdateKey}, {0, 123, ProgramUpdateKey}, {0, 124, DataRescueKey},
                         {SDLK_LSUPER, kAnyScancode, SnapshotKey}}},
    {{MSSurfaceGo}, {{0, 123, ProgramUpdateKey}, {0, 124, DataRescueKey}, {0, 122, SnapshotKey},
                     {SDLK_LSUPER, kAnyScancode, SnapshotKey}}},
    {{MSSurfacePro6}, {{0, 123, ProgramUpdateKey}, {0, 124, DataRescueKey}, {0, 122, SnapshotKey}}},
};

bool IsArrowKey(int sym) { return sym >= SDLK_UP && sym <= SDLK_LEFT; }

// The screens during which the update and rescue keys only log.
bool TransferScreenOnShow() {
  const InterfaceManager::ContextPtr context = Glob::ifmgr ? Glob::ifmgr->curContext : nullptr;
  const std::string screen = context ? context->Get("screen") : "";
  return screen == "USBLogCopy" || screen == "ProgramUpdate" || screen == "USBLoad";
}

}  // namespace

int HardwareKeyCode(int model, int sym, int scancode) {
  for (const ModelKeys& keys : kModelKeys) {
    if (std::find(keys.models.begin(), keys.models.end(), model) == keys.models.end()) continue;
    for (const KeyRule& rule : keys.rules)
      if (rule.sym == sym && (rule.scancode == kAnyScancode || rule.scancode == scancode)) return rule.code;
  }
  return sym;
}

bool DideveRid::eventKeyDown(const SDL_KeyboardEvent* key) {
  const SDL_keysym& k = key->keysym;
  printf("APP::eventKeyDown(%d) mod: %d  scancode: %d\n", k.sym, k.mod, k.scancode);
  if (k.sym != SDLK_q && k.mod != 0) printf("keysym.mod not zero, rejected\n");
  if (Glob::micro && !Glob::micro->connected && IsArrowKey(k.sym)) {
    keydown = true;
    keydownsym = k.sym;
    keydownmod = k.mod;
  }
  ActOnKey(DecodeKey(key), k.mod);
  keydowntime.start();
  return false;
}

bool DideveRid::eventKeyUp(const SDL_KeyboardEvent*) {
  keydown = false;
  keydownsym = 0;
  return false;
}

int DideveRid::DecodeKey(const SDL_KeyboardEvent* key) {
  const SDL_keysym& k = key->keysym;
  if (hwver == Zrt360 && k.sym == SDLK_LALT) return Zrt360AltKey(key);
  if (hwver == Zrt250 && k.sym == SDLK_RSHIFT) {
    SetInt("cursor", 1);
    WriteConfig();
    SDL_ShowCursor(SDL_ENABLE);
  }
  return HardwareKeyCode(hwver, k.sym, k.scancode);
}

// One press arms a snapshot that the idle step takes a second later; a
// second press within that second starts the program update instead.
int DideveRid::Zrt360AltKey(const SDL_KeyboardEvent* key) {
  int code = NoKeyAction;
  if (key->keysym.mod != 0) {
    lastkeycode = 0;
  } else {
    const double sincelast = keydowntime.curseconds();
    printf("KEY TIMER %.2f\n", sincelast);
    if (lastkeycode == SDLK_LALT && sincelast < 1)
      code = ProgramUpdateKey;
    else
      lastkeycode = SDLK_LALT;
  }
  PurgeEvents();
  return code;
}

void DideveRid::ActOnKey(int code, SDLMod mod) {
  switch (code) {
    case DataRescueKey:
      printf("SAPP::eventKeyDown() DataRescue event triggered.\n");
      if (Glob::ifmgr && !TransferScreenOnShow()) Glob::ifmgr->ShowScreen("USBLogCopy", "rescue");
      PurgeEvents();
      break;
    case ProgramUpdateKey:
      printf("SAPP::eventKeyDown() ProgramUpdate event triggered.\n");
      lastkeycode = 0;
      if (Glob::ifmgr && !TransferScreenOnShow()) {
        Glob::ifmgr->currentmode = NormalMode;
        Glob::ifmgr->RunModal("ProgramUpdate", nullptr, {});
      }
      PurgeEvents();
      break;
    case SnapshotKey:
      printf("SAPP::eventKeyDown() Snapshot event triggered.\n");
      Snapshot();
      PurgeEvents();
      break;
    case SDLK_F9:
    case SDLK_F10:
      // The manual-mode screen then runs that many motor test cycles.
      SetInt("motortest", code == SDLK_F9 ? 500 : 50);
      PurgeEvents();
      break;
    case SDLK_q:  // with Meta: the break key of keyboards that have none
    case SDLK_PAUSE:
      if (code == SDLK_q && mod != KMOD_LMETA) break;
      printf("APP detected Break key, shut down system\n");
      SaveProjectTimer();
      Shutdown();
      break;
    default:
      break;
  }
}

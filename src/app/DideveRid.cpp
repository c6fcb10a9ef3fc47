#include "app/DideveRid.h"

#include <cstdio>

#include "app/core/Glob.h"
#include "mrlib/Crypt.h"

DideveRid::DideveRid() : DideveRid(RunningApp{App::app, App::screen}) {}

// A light object made beside an App that a test or tool already runs leaves
// that App in charge of the display and the event loop.
DideveRid::DideveRid(RunningApp before) {
  Glob::config = this;
  if (!before.app) return;
  App::app = before.app;
  App::screen = before.screen;
}

DideveRid::~DideveRid() {
  printf("APP::~DideveRid()\n");
  if (Glob::config == this) Glob::config = nullptr;
  // Once SDL has quit it has freed the cursor in use itself.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (cursor0) SDL_FreeCursor(cursor0);
  if (cursor1) SDL_FreeCursor(cursor1);
}

std::string DideveRid::PackageKey() {
  return ReadStr("system.programupdatekey", mrlib::DefaultProgramUpdateKey);
}

#pragma once
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"

// Long searches keep the progress box turning between steps; they run to
// their own end (or time limit) whatever the cancel button says.
inline void KeepProgressBoxAlive() {
  if (Glob::ifmgr && Glob::ifmgr->progactive) Glob::ifmgr->UpdateProgressImpl();
}

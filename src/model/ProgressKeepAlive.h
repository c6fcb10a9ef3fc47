#pragma once
#include "app/core/Glob.h"
#include "app/core/ProgressControl.h"

// Long searches keep the progress box turning between steps; they run to
// their own end (or time limit) whatever the cancel button says.
inline void KeepProgressBoxAlive() {
  if (Glob::progress && Glob::progress->progactive) Glob::progress->UpdateProgressImpl();
}

/*
 * Asks the global progress control, when one is set and active, whether its update reports a
 * cancel.
 */
#include "entities/ProgressPoll.h"

#include "app/core/Glob.h"
#include "app/core/ProgressControl.h"

namespace entities {

bool ProgressCancelled() {
  ProgressControl* progress = Glob::progress;
  return progress && progress->progactive && progress->UpdateProgressImpl() != 0;
}

} // namespace entities

#include "entities/ProgressPoll.h"

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"

namespace entities {

bool ProgressCancelled() {
  ProgressControl* progress = Glob::ifmgr.get();
  return progress && progress->progactive && progress->UpdateProgressImpl() != 0;
}

} // namespace entities

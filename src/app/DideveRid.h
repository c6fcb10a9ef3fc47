#pragma once
#include "app/core/ConfigStore.h"

// The application object: the configuration store and the program's
// long-lived state. This constructor starts nothing, so tests and tools can
// make one and load a configuration on their own.
class DideveRid : public ConfigStore {
 public:
  DideveRid();
  ~DideveRid() override;
};

// The geometry tests do not link the application library; this stands in for
// the screen manager's construction so that a progress box can be armed.

#include "app/InterfaceManager.h"

InterfaceManager::InterfaceManager() = default;

InterfaceManager::~InterfaceManager() = default;

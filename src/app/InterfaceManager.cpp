#include "app/InterfaceManager.h"

InterfaceManager::InterfaceManager() = default;

InterfaceManager::~InterfaceManager() = default;

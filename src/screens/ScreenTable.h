#pragma once
#include <string>

class Screen;

// The one place that knows every screen: a new screen of that class name,
// or null for a name no screen class has. The program installs it with
// InterfaceManager::SetScreenMaker.
Screen* MakeScreenByName(const std::string& name);

#pragma once
#include "app/InterfaceManager.h"
#include "screens/base/Screen.h"

// Stands in for a screen class that is not built yet, so navigation to it
// works and can be tested: it shows its name and a back button, and records
// the arguments and the context of its last visit.
class PlaceholderScreen : public Screen {
 public:
  PlaceholderScreen(const std::string& name, ScreenType type, bool clearContext);
  void CreateScreen() override;

  int GetShowCount() const { return showcount; }
  bool GetLastBack() const { return lastback; }
  // A copy of the context on top of the stack when the screen was last shown.
  const InterfaceManager::Context& GetShownContext() const { return shown; }

 protected:
  bool OnShow(bool back) override;

 private:
  int showcount;
  bool lastback;
  InterfaceManager::Context shown;
};

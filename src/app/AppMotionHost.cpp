/*
 * Answers the motion link's requests from the wrapped application object: the model from the
 * static DideveRid::hwver, the shut-down flag and clock from the object itself, status text
 * through the View and prompts through a modal message box.
 */
#include "app/AppMotionHost.h"

#include <cstdio>

#include "app/DideveRid.h"
#include "app/core/Glob.h"
#include "gui/widgets/MessageBox.h"
#include "view/View.h"

int AppMotionHost::HardwareModel() const { return DideveRid::hwver; }

bool AppMotionHost::ShuttingDown() const { return app.IsShutdown(); }

void AppMotionHost::ShowLinkStatus(const std::string& text) {
  View* view = Glob::view.get();
  if (!view) return;
  // Text longer than the View's fixed buffer is cut short; with no View the status is dropped.
  snprintf(view->debugstr, sizeof view->debugstr, "%s", text.c_str());
  view->Update();
}

void AppMotionHost::ShowMessage(const std::string& boxname, const std::string& line1, const std::string& line2,
                                const std::string& button) {
  gui::widgets::MessageBox box(boxname, true);
  box.Popup(line1, line2, button, "", "");
}

StitchClock& AppMotionHost::Clock() { return app; }

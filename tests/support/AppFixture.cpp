/*
 * Brings up and tears down the process-wide objects tests need: the screen maker, the
 * configuration files in the temporary root, Glob::app with its configuration loaded, Glob::ifmgr,
 * and a View with a fixed transform. StopApp releases the Glob objects, qmgr first and app last,
 * and removes the screen maker.
 */
#include "AppFixture.h"

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"
#include "screens/ScreenTable.h"
#include "view/View.h"

namespace testsupport {

void InstallScreenTable() { InterfaceManager::SetScreenMaker(&MakeScreenByName); }

void StartApp(const TempRoot& root) {
  InstallScreenTable();
  root.CopyFromSource("data/conf/stitch.conf.bak", "conf/stitch.conf.bak");
  root.CopyFromSource("data/conf/stitch.conf.bak", "conf/stitch1.conf");
  root.Write("conf/sysno", "1");
  // The program's constructors may enter themselves in Glob; own each
  // object exactly once either way.
  DideveRid* app = new DideveRid;
  // If the constructor already stored itself in Glob, resetting with the same pointer would delete
  // the live object, hence the check.
  if (Glob::app.get() != app) Glob::app.reset(app);
  Glob::app->LoadConfig();
  InterfaceManager* ifmgr = new InterfaceManager;
  if (Glob::ifmgr.get() != ifmgr) Glob::ifmgr.reset(ifmgr);
}

View* StartView(float dpi, float startx, float starty) {
  View* view = new View(nullptr, gui::core::Rect(0, 0, 768, 682));
  view->dpi = dpi;
  view->startx = startx;
  view->starty = starty;
  // The end corner and viewpoints derive from dpi and the start point, so they are computed only
  // after those are set.
  view->CalcEndAndViewpoints();
  return view;
}

gui::core::EventHandler* GuiAppFixture::ViewHandler() { return Glob::view.get(); }

void StopApp() {
  Glob::qmgr.reset();
  Glob::ifmgr.reset();
  Glob::view.reset();
  Glob::micro.reset();
  Glob::app.reset();
  InterfaceManager::SetScreenMaker(nullptr);
}

}  // namespace testsupport

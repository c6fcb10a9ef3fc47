#include "AppFixture.h"

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "app/core/Glob.h"

namespace testsupport {

void StartApp(const TempRoot& root) {
  root.CopyFromSource("data/conf/stitch.conf.bak", "conf/stitch.conf.bak");
  root.CopyFromSource("data/conf/stitch.conf.bak", "conf/stitch1.conf");
  root.Write("conf/sysno", "1");
  Glob::app.reset(new DideveRid);
  Glob::app->LoadConfig();
  Glob::ifmgr.reset(new InterfaceManager);
}

void StopApp() {
  Glob::qmgr.reset();
  Glob::ifmgr.reset();
  Glob::view.reset();
  Glob::micro.reset();
  Glob::app.reset();
}

}  // namespace testsupport

// marlokiosk: the touch-screen controller of the quilting robot.
#include <unistd.h>

#include <cstdio>
#include <exception>

#include "app/DideveRid.h"
#include "app/InterfaceManager.h"
#include "mrlib/paths.h"
#include "screens/ScreenTable.h"

int main(int argc, char** argv) {
  DideveRid::ShutDownOnTerminationSignals();
  const std::string root = mrlib::ProgramRoot();
  printf("fullpath: '%s'\n", root.c_str());
  if (chdir(root.c_str()) != 0) printf("Error changing directory\n");
  char cwd[1024];
  if (getcwd(cwd, sizeof cwd))
    printf("CWD: '%s'\n", cwd);
  else
    printf("Error on getcwd() call\n");

  int width = 768, height = 1024;
  int xwidth = 0, xheight = 0;
  if (ReadXDisplaySize(&xwidth, &xheight)) {
    printf("main: Detected Xwindows resolution: %d %d\n", xwidth, xheight);
    ChooseDisplaySize(xwidth, xheight, &width, &height);
  }
  printf("Starting VL with resolution: %dx%d  fullscreen: false\n", width, height);

  InterfaceManager::SetScreenMaker(&MakeScreenByName);
  DideveRid* app = nullptr;
  try {
    app = new DideveRid(width, height, false);
  } catch (const std::exception& e) {
    // Glob::app may already point at the half-built object, which the failed
    // construction has freed: leave without the exit-time releases.
    printf("main: start-up failed: %s\n", e.what());
    fflush(stdout);
    _exit(1);
  }
  app->Args(argc, argv);
  if (!app->DisplayReady()) return 1;
  app->Run();
  app->ReleaseObjects();
  return 0;
}

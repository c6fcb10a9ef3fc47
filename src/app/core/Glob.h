#pragma once
#include <sys/time.h>

#include <boost/shared_ptr.hpp>

class ConfigStore;
class DideveRid;
class ProgressControl;
class QuiltManager;
class View;
class InterfaceManager;
class MicroComm;

// The objects every part of the program reaches without being handed them.
// Each pointer is filled by the constructor of its object (the quilt by the
// application) and stays empty until then; code that may run without the
// full application (tools, tests, the model) checks for null first.
struct Glob {
  static boost::shared_ptr<DideveRid> app;
  static boost::shared_ptr<QuiltManager> qmgr;
  static boost::shared_ptr<View> view;
  static boost::shared_ptr<InterfaceManager> ifmgr;
  static boost::shared_ptr<MicroComm> micro;

  // The application's configuration store and the screen manager's progress
  // box as their base classes, for code below the application (the model,
  // tools) that does not know those classes. DideveRid and InterfaceManager
  // enter themselves here when made and leave when destroyed; null until then.
  static ConfigStore* config;
  static ProgressControl* progress;

  // Time of day at program load; work loops may restart it for timing lines
  // of their own. Diagnostics only.
  static timeval timer;

  static void RestartTimer();
  // Seconds since `timer`, with microsecond resolution.
  static double TimerSeconds();
};

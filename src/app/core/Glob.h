#pragma once
#include <sys/time.h>

#include <boost/shared_ptr.hpp>

class DideveRid;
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

  // Time of day at program load; work loops may restart it for timing lines
  // of their own. Diagnostics only.
  static timeval timer;

  static void RestartTimer();
  // Seconds since `timer`, with microsecond resolution.
  static double TimerSeconds();
};

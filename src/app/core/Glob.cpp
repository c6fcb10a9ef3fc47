#include "app/core/Glob.h"

namespace {

timeval TimeOfDay() {
  timeval now;
  gettimeofday(&now, nullptr);
  return now;
}

}  // namespace

// Defined in start-up order so that static destruction at exit releases them
// in reverse: micro, ifmgr, view, qmgr and the application last.
boost::shared_ptr<DideveRid> Glob::app;
boost::shared_ptr<QuiltManager> Glob::qmgr;
boost::shared_ptr<View> Glob::view;
boost::shared_ptr<InterfaceManager> Glob::ifmgr;
boost::shared_ptr<MicroComm> Glob::micro;
ConfigStore* Glob::config = nullptr;
ProgressControl* Glob::progress = nullptr;
timeval Glob::timer = TimeOfDay();

void Glob::RestartTimer() { timer = TimeOfDay(); }

double Glob::TimerSeconds() {
  timeval now = TimeOfDay();
  long long micros = (now.tv_sec - timer.tv_sec) * 1000000LL + (now.tv_usec - timer.tv_usec);
  return micros / 1e6;
}

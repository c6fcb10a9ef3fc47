#ifndef TESTS_ENTITIES_CANCELLINGPROGRESS_H
#define TESTS_ENTITIES_CANCELLINGPROGRESS_H

#include <boost/shared_ptr.hpp>

#include "app/InterfaceManager.h"
#include "app/core/Glob.h"

// A progress box whose operator presses cancel after a given number of
// polls, installed as the process-wide interface manager for one test.
// Its clock jumps a second per reading so that every poll reaches the
// point where the box handles input.
class CancellingProgress : public InterfaceManager {
public:
  explicit CancellingProgress(int pollsbeforecancel) : pollsleft(pollsbeforecancel) {
    progactive = true;
    progmstoshow = 0;
    progmstocancel = 0;
    progcancelclicked = pollsbeforecancel <= 0;
  }

  int polls = 0;

protected:
  long long NowMs() const override { return clock += 1000; }
  bool RevealCancelButton() override { return true; }
  void CreateProgressBox() override { Count(); }
  void ProcessProgressEvent() override { Count(); }

private:
  void Count() {
    ++polls;
    if (--pollsleft <= 0) progcancelclicked = true;
  }

  int pollsleft;
  mutable long long clock = 0;
};

// Installs a cancelling progress box for the lifetime of the guard.
class ProgressGuard {
public:
  explicit ProgressGuard(int pollsbeforecancel) : progress(new CancellingProgress(pollsbeforecancel)) {
    Glob::ifmgr = progress;
  }
  ~ProgressGuard() { Glob::ifmgr.reset(); }

  boost::shared_ptr<CancellingProgress> progress;
};

#endif

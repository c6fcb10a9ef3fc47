#pragma once
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "motion/MicroComm.h"

namespace testsupport {

// Milliseconds the calling thread has waited for a processor while ready to
// run (0 when the kernel does not say).
inline double RunQueueWaitMs() {
  std::ifstream in("/proc/self/task/" + std::to_string(syscall(SYS_gettid)) + "/schedstat");
  unsigned long long running = 0, waiting = 0;
  in >> running >> waiting;
  return waiting / 1e6;
}

// The time a busy machine can add to the link's timed waits from now on: the
// calling thread's wait for a processor, and the time the link spent in its
// exchanges with the board (a frame can take that long to cross the line, and
// the board's log times each frame where it arrives).
class LoadStretch {
 public:
  explicit LoadStretch(const MicroComm& link)
      : link(link), startwait(RunQueueWaitMs()), startexchanges(link.exchangeus) {}
  double Ms() const { return RunQueueWaitMs() - startwait + (link.exchangeus - startexchanges) / 1000.0; }

 private:
  const MicroComm& link;
  double startwait;
  uint64_t startexchanges;
};

// A wait of the program between two frames the board answered, seen in the
// board's log (`ms`): never shorter than `asked`, and longer by at most 20 ms
// of work plus what load added.
inline void ExpectWaited(double ms, double asked, const LoadStretch& load) {
  EXPECT_GE(ms, asked);
  EXPECT_LE(ms, asked + 20 + load.Ms()) << "of which load " << load.Ms() << " ms";
}

}  // namespace testsupport

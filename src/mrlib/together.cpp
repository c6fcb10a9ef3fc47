#include "mrlib/together.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace mrlib {

namespace {

// The kept threads. They wait for a round; those a round asks for run its
// work once and report back.
class Crew {
 public:
  void Run(size_t threads, const std::function<void()>& work) {
    const std::lock_guard<std::mutex> ourturn(turns);
    if (threads > 1) Hire(threads - 1);
    {
      const std::lock_guard<std::mutex> lock(state);
      job = &work;
      wanted = threads > 1 ? std::min(threads - 1, hired) : 0;
      running = wanted;
      ++round;
    }
    wake.notify_all();
    work();
    std::unique_lock<std::mutex> lock(state);
    finished.wait(lock, [this] { return running == 0; });
  }

 private:
  void Hire(size_t count) {
    while (hired < count) {
      try {
        std::thread(&Crew::Serve, this, hired).detach();
      } catch (const std::system_error&) {
        return;  // those there are do the rest
      }
      ++hired;
    }
  }

  void Serve(size_t index) {
    unsigned long done = 0;
    for (;;) {
      const std::function<void()>* work;
      {
        std::unique_lock<std::mutex> lock(state);
        wake.wait(lock, [&] { return round != done && index < wanted; });
        done = round;
        work = job;
      }
      (*work)();
      {
        const std::lock_guard<std::mutex> lock(state);
        --running;
      }
      finished.notify_one();
    }
  }

  std::mutex turns;  // one round at a time
  size_t hired = 0;  // changed only while a turn is held
  std::mutex state;
  std::condition_variable wake, finished;
  unsigned long round = 0;
  const std::function<void()>* job = nullptr;
  size_t wanted = 0, running = 0;
};

}  // namespace

void runtogether(size_t threads, const std::function<void()>& work) {
  // Never destroyed: the kept threads wait on it until the process ends.
  static Crew& crew = *new Crew;
  crew.Run(threads, work);
}

}  // namespace mrlib

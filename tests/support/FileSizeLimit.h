#pragma once
// A cheap full disk for one scope: writes past `bytes` in any file fail with
// EFBIG instead of killing the test (SIGXFSZ is ignored meanwhile). The
// limit holds for the test's own log too when that goes to a file: the
// standard streams are flushed before and their write errors cleared after,
// so the tests that follow still log.

#include <signal.h>
#include <stdio.h>
#include <sys/resource.h>

#include <iostream>

class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes) {
    std::cout.flush();
    fflush(stdout);
    getrlimit(RLIMIT_FSIZE, &old);
    oldhandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = old;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~ScopedFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldhandler);
    std::cout.clear();
    std::cerr.clear();
    clearerr(stdout);
    clearerr(stderr);
  }
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  struct rlimit old;
  sighandler_t oldhandler;
};

#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

// Sends the process's standard output to /dev/null while it lives: the
// program logs every file and step, and the log would dominate a measurement.
class QuietStdout {
 public:
  QuietStdout() : saved(dup(1)) {
    std::fflush(stdout);
    const int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    close(devnull);
  }
  ~QuietStdout() {
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
  }
  QuietStdout(const QuietStdout&) = delete;
  QuietStdout& operator=(const QuietStdout&) = delete;

 private:
  const int saved;
};

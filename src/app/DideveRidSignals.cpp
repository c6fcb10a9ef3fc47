// Termination signals end the program through its own shut-down.
#include <SDL/SDL.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "app/DideveRid.h"

namespace {

volatile sig_atomic_t terminationsignal = 0;
// The handler may only write to a pipe; a thread turns each byte into SDL's
// quit event.
int wakepipe[2] = {-1, -1};

void OnTerminationSignal(int signalnumber) {
  terminationsignal = signalnumber;
  const char byte = 1;
  const ssize_t ignored = write(wakepipe[1], &byte, 1);
  (void)ignored;
}

void PostQuitEvents() {
  char byte;
  for (;;) {
    const ssize_t got = read(wakepipe[0], &byte, 1);
    if (got == 0 || (got < 0 && errno != EINTR)) return;
    if (got < 0) continue;
    // Refused harmlessly before SDL has started; the idle step still sees the signal.
    SDL_Event quit;
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
}

}  // namespace

void DideveRid::ShutDownOnTerminationSignals() {
  if (pipe2(wakepipe, O_CLOEXEC) != 0) {
    perror("DideveRid::ShutDownOnTerminationSignals() pipe");
    return;
  }
  std::thread(PostQuitEvents).detach();
  // Installed before SDL starts, so SDL keeps these handlers.
  struct sigaction action = {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

int DideveRid::TerminationSignal() { return terminationsignal; }

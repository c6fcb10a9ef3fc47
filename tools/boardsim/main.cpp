// boardsim: stands in for the motion board on a pseudo-terminal.
//
//   boardsim LINKPATH [--baud RATE] [--control FIFO] [--do COMMAND]...
//
// LINKPATH becomes a link to the terminal (for example /dev/ttyUSB0 when no
// adapter holds that name). The line keeps the pace of RATE baud (9600 when
// not given; 0 answers at once). Control commands come from the FIFO, one a
// line, or from --do at start; relay edges and command results go to
// standard output.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "boardsim/BoardServer.h"

namespace {

std::atomic<bool> stopping{false};

void OnSignal(int) { stopping = true; }

int Usage() {
  fprintf(stderr,
          "usage: boardsim LINKPATH [--baud RATE] [--control FIFO] [--do COMMAND]...\n"
          "  --baud RATE  the line's pace, 10 bit times a byte each way (default %d; 0: at once)\n"
          "commands:\n%s",
          boardsim::BoardServer::kLineBaud,
          boardsim::BoardCore::Help().c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') return Usage();
  std::string controlpath;
  std::vector<std::string> startcommands;
  int baud = boardsim::BoardServer::kLineBaud;
  for (int i = 2; i < argc; ++i) {
    std::string option = argv[i];
    if (i + 1 >= argc) return Usage();
    if (option == "--baud") {
      char* end = nullptr;
      const long rate = std::strtol(argv[++i], &end, 10);
      if (*argv[i] == '\0' || *end != '\0' || rate < 0 || rate > 10000000) return Usage();
      baud = static_cast<int>(rate);
    } else if (option == "--control") {
      controlpath = argv[++i];
    } else if (option == "--do") {
      startcommands.push_back(argv[++i]);
    } else {
      return Usage();
    }
  }

  boardsim::BoardServer server(argv[1], baud);
  if (!server.Error().empty()) {
    fprintf(stderr, "boardsim: %s\n", server.Error().c_str());
    return 1;
  }
  for (const std::string& command : startcommands) {
    std::string result = server.Control(command);
    if (!result.empty()) {
      fprintf(stderr, "boardsim: %s: %s\n", command.c_str(), result.c_str());
      return 2;
    }
  }

  int controlfd = -1;
  if (!controlpath.empty()) {
    if (mkfifo(controlpath.c_str(), 0600) != 0 && errno != EEXIST) {
      fprintf(stderr, "boardsim: cannot make %s: %s\n", controlpath.c_str(), std::strerror(errno));
      return 1;
    }
    // Read and write, so the FIFO stays open between writers.
    controlfd = open(controlpath.c_str(), O_RDWR | O_NONBLOCK);
  }

  signal(SIGINT, OnSignal);
  signal(SIGTERM, OnSignal);
  printf("boardsim: %s -> %s\n", argv[1], server.TerminalPath().c_str());
  fflush(stdout);
  server.Run(stopping, controlfd, stdout);
  if (controlfd >= 0) close(controlfd);
  return 0;
}

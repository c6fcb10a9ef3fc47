#include "boardsim/BoardServer.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace boardsim {

namespace {

double MonotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

}  // namespace

BoardServer::BoardServer(const std::string& path) : linkpath(path), startms(MonotonicMs()), board(0) {
  master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    error = std::string("no pseudo-terminal: ") + std::strerror(errno);
    return;
  }
  terminalpath = ptsname(master);
  // Holding the terminal side open keeps the line up while the host has it closed.
  terminal = open(terminalpath.c_str(), O_RDWR | O_NOCTTY);
  termios raw;
  if (terminal < 0 || tcgetattr(terminal, &raw) != 0) {
    error = "cannot open " + terminalpath;
    return;
  }
  cfmakeraw(&raw);
  tcsetattr(terminal, TCSANOW, &raw);

  struct stat st;
  if (lstat(linkpath.c_str(), &st) == 0) {
    if (!S_ISLNK(st.st_mode)) {
      error = linkpath + " exists and is no link: in use";
      linkpath.clear();
      return;
    }
    unlink(linkpath.c_str());
  }
  if (symlink(terminalpath.c_str(), linkpath.c_str()) != 0) {
    error = "cannot link " + linkpath + ": " + std::strerror(errno);
    linkpath.clear();
  }
}

BoardServer::~BoardServer() {
  Stop();
  if (!linkpath.empty() && error.empty()) unlink(linkpath.c_str());
  if (terminal >= 0) close(terminal);
  if (master >= 0) close(master);
}

double BoardServer::NowMs() const { return MonotonicMs() - startms; }

std::string BoardServer::Control(const std::string& line) {
  std::lock_guard<std::mutex> hold(lock);
  return board.Control(line, NowMs());
}

void BoardServer::Start() {
  stopflag = false;
  worker = std::thread([this] { Run(stopflag); });
}

void BoardServer::Stop() {
  stopflag = true;
  if (worker.joinable()) worker.join();
}

void BoardServer::ServeHostBytes() {
  unsigned char bytes[64];
  ssize_t n = read(master, bytes, sizeof bytes);
  for (ssize_t i = 0; i < n; ++i) {
    std::string reply;
    int lagms;
    {
      std::lock_guard<std::mutex> hold(lock);
      reply = board.Feed(bytes[i], NowMs());
      lagms = board.ReplyLagMs();
    }
    if (reply.empty()) continue;
    if (lagms > 0) usleep(lagms * 1000);
    if (write(master, reply.data(), reply.size()) < 0) return;
  }
}

void BoardServer::ServeControl(int controlfd, std::string& pending, FILE* log) {
  char buf[256];
  ssize_t n = read(controlfd, buf, sizeof buf);
  if (n <= 0) return;
  pending.append(buf, n);
  for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
    std::string line = pending.substr(0, end);
    std::string result = Control(line);
    if (!log) continue;
    if (line.rfind("status", 0) == 0) result = With([](BoardCore& b) { return b.Status(); });
    if (!result.empty()) fprintf(log, "%s%s", result.c_str(), result.back() == '\n' ? "" : "\n");
    fflush(log);
  }
}

void BoardServer::LogBoardEvents(FILE* log) {
  std::lock_guard<std::mutex> hold(lock);
  for (; loggededges < board.relaylog.size(); ++loggededges) {
    const BoardCore::RelayEdge& e = board.relaylog[loggededges];
    fprintf(log, "%.1f ms relay%d %s\n", e.ms, e.relay, e.closed ? "closed" : "open");
  }
  for (; loggedbeeps < board.beeplog.size(); ++loggedbeeps) {
    const BoardCore::BeepEdge& e = board.beeplog[loggedbeeps];
    fprintf(log, "%.1f ms beep %d\n", e.ms, e.code);
  }
  for (; loggedlifts < board.liftlog.size(); ++loggedlifts) {
    const BoardCore::LiftEdge& e = board.liftlog[loggedlifts];
    fprintf(log, "%.1f ms lift %c %s\n", e.ms, e.axis ? 'y' : 'x', e.down ? "down" : "up");
  }
  for (; loggedtargets < board.targetlog.size(); ++loggedtargets) {
    const BoardCore::TargetLine& t = board.targetlog[loggedtargets];
    fprintf(log, "%.1f ms target x %d y %d\n", t.ms, t.x, t.y);
  }
  fflush(log);
}

void BoardServer::Run(const std::atomic<bool>& stop, int controlfd, FILE* log) {
  // The host waits only 20 ms for each reply byte; on a busy machine the
  // board must still win the processor in time. Without the right this fails
  // quietly and the board runs at normal priority.
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), -10);
  std::string pending;
  while (!stop) {
    pollfd fds[2] = {{master, POLLIN, 0}, {controlfd, POLLIN, 0}};
    int ready = poll(fds, controlfd >= 0 ? 2 : 1, 2);
    if (ready > 0 && (fds[0].revents & POLLIN)) ServeHostBytes();
    if (ready > 0 && controlfd >= 0 && (fds[1].revents & POLLIN)) ServeControl(controlfd, pending, log);
    {
      std::lock_guard<std::mutex> hold(lock);
      board.Advance(NowMs());
    }
    if (log) LogBoardEvents(log);
  }
}

}  // namespace boardsim

/*
 * Serves a BoardCore over a pseudo-terminal, so a host program can open the link path as if it
 * were a serial port. The worker thread in Run polls the master side and stamps each host byte
 * with the time it would finish arriving at the set baud rate. It feeds each byte to the board
 * when due, then queues the reply bytes with the same line timing before writing them back. lock
 * guards the board, which both the worker and Control reach. Start launches the worker, and Stop,
 * which the destructor also calls, joins it.
 */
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

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace boardsim {

namespace {

double MonotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

}  // namespace

BoardServer::BoardServer(const std::string& path, int baud)
    : linkpath(path), startms(MonotonicMs()), bytems(baud > 0 ? 10 * 1000.0 / baud : 0), board(0) {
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
  // Raw mode keeps the terminal layer from translating or holding back protocol bytes.
  cfmakeraw(&raw);
  tcsetattr(terminal, TCSANOW, &raw);

  struct stat st;
  // An old symlink at the path is replaced; anything else there is left alone and reported as an
  // error.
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
  // The link is removed only when construction succeeded, so a path found in use is never deleted.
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

void BoardServer::TakeHostBytes() {
  unsigned char bytes[64];
  const ssize_t n = read(master, bytes, sizeof bytes);
  const double now = NowMs();
  for (ssize_t i = 0; i < n; ++i) {
    // Bytes queue behind one another on the line: three bytes read at 100 ms at 9600 baud fall due
    // at about 101.04, 102.08 and 103.13 ms. A failed read queues nothing.
    inboundfreems = std::max(now, inboundfreems) + bytems;
    inbound.push_back({inboundfreems, bytes[i]});
  }
}

// Feeds the board the bytes that are in and writes the reply bytes that are out.
void BoardServer::ServeLine() {
  const double now = NowMs();
  {
    std::lock_guard<std::mutex> hold(lock);
    for (; !inbound.empty() && inbound.front().ms <= now; inbound.pop_front()) {
      const LineByte in = inbound.front();
      // The board is fed each byte's arrival time, not the current time, so its clock follows the
      // line.
      const std::string reply = board.Feed(in.byte, in.ms);
      const double startms = in.ms + board.ReplyLagMs();
      for (unsigned char byte : reply) {
        // A reply starts at the byte's arrival plus any fault lag, and its bytes follow earlier
        // output at the line rate.
        outboundfreems = std::max(startms, outboundfreems) + bytems;
        outbound.push_back({outboundfreems, byte});
      }
    }
  }
  std::string out;
  for (; !outbound.empty() && outbound.front().ms <= now; outbound.pop_front())
    out += static_cast<char>(outbound.front().byte);
  // A failed write discards all pending output.
  if (!out.empty() && write(master, out.data(), out.size()) < 0) outbound.clear();
}

double BoardServer::NextLineMs() const {
  double next = std::numeric_limits<double>::infinity();
  if (!inbound.empty()) next = inbound.front().ms;
  if (!outbound.empty()) next = std::min(next, outbound.front().ms);
  return next;
}

void BoardServer::ServeControl(int controlfd, std::string& pending, FILE* log) {
  char buf[256];
  ssize_t n = read(controlfd, buf, sizeof buf);
  if (n <= 0) return;
  pending.append(buf, n);
  // Handles every complete line; a partial line stays in pending until the rest arrives.
  for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
    std::string line = pending.substr(0, end);
    // Commands run even without a log; the log only receives their results.
    std::string result = Control(line);
    if (!log) continue;
    // For status, the board's state text replaces Control's empty result.
    if (line.rfind("status", 0) == 0) result = With([](BoardCore& b) { return b.Status(); });
    if (!result.empty()) fprintf(log, "%s%s", result.c_str(), result.back() == '\n' ? "" : "\n");
    fflush(log);
  }
}

void BoardServer::LogBoardEvents(FILE* log) {
  std::lock_guard<std::mutex> hold(lock);
  // The logged counters record how far each log has been printed, so each event is written once;
  // events are grouped by kind, not merged by time.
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
    // Woken for the next byte on the line, and at least every 2 ms for the board's clock.
    const double waitms = std::min(2.0, std::max(0.0, NextLineMs() - NowMs()));
    const timespec timeout = {0, static_cast<long>(waitms * 1e6)};
    int ready = ppoll(fds, controlfd >= 0 ? 2 : 1, &timeout, nullptr);
    if (ready > 0 && (fds[0].revents & POLLIN)) TakeHostBytes();
    // Runs on every pass, even after a timeout, because queued bytes fall due as time passes.
    ServeLine();
    if (ready > 0 && controlfd >= 0 && (fds[1].revents & POLLIN)) ServeControl(controlfd, pending, log);
    {
      std::lock_guard<std::mutex> hold(lock);
      // The board clock moves even when the line is quiet, so ticks and lift moves keep going.
      board.Advance(NowMs());
    }
    if (log) LogBoardEvents(log);
  }
}

}  // namespace boardsim

#pragma once
#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "boardsim/BoardCore.h"

namespace boardsim {

// Puts a BoardCore on a pseudo-terminal linked at a path of the caller's
// choice, so the host opens it like the adapter. The server holds the
// terminal side open itself: the host may close and reopen it at will.
//
// A pseudo-terminal passes bytes at once whatever its speed, so the server
// keeps the pace of the machine's serial line itself: each byte takes ten
// bit times each way, the board sees a request only once its bytes are in,
// and a reply's bytes leave one after another. The board's clock, queue and
// control go on meanwhile.
class BoardServer {
 public:
  static constexpr int kLineBaud = 9600;

  // `baud` 0: every byte crosses at once.
  explicit BoardServer(const std::string& linkpath, int baud = kLineBaud);
  ~BoardServer();
  BoardServer(const BoardServer&) = delete;
  BoardServer& operator=(const BoardServer&) = delete;

  // Empty when the terminal is up and linked, else why not.
  const std::string& Error() const { return error; }
  const std::string& TerminalPath() const { return terminalpath; }

  // Serves the line until `stop` is set. Lines arriving on `controlfd`
  // (when >= 0) are control commands; relay, beeper and lift changes,
  // executed targets and command results are written to `log` when given.
  void Run(const std::atomic<bool>& stop, int controlfd = -1, FILE* log = nullptr);
  // Run on a thread of its own (tests); Stop ends it.
  void Start();
  void Stop();

  // A control command under the board's lock; empty when done.
  std::string Control(const std::string& line);
  // Runs `f` on the board under its lock.
  template <class F>
  auto With(F f) {
    std::lock_guard<std::mutex> hold(lock);
    return f(board);
  }
  // Milliseconds since the server started, the clock of the board and its relay log.
  double NowMs() const;

 private:
  // A byte on the line, by the time its last bit is through.
  struct LineByte {
    double ms;
    unsigned char byte;
  };
  void TakeHostBytes();
  void ServeLine();
  double NextLineMs() const;
  void ServeControl(int controlfd, std::string& pending, FILE* log);
  void LogBoardEvents(FILE* log);

  std::string linkpath, terminalpath, error;
  int master = -1, terminal = -1;
  double startms;
  double bytems;
  // Host bytes on their way to the board, and reply bytes on their way back.
  std::deque<LineByte> inbound, outbound;
  double inboundfreems = 0, outboundfreems = 0;
  std::mutex lock;
  BoardCore board;
  size_t loggededges = 0, loggedtargets = 0, loggedbeeps = 0, loggedlifts = 0;
  std::atomic<bool> stopflag{false};
  std::thread worker;
};

}  // namespace boardsim

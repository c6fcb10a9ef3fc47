#pragma once
// Starting outside programs without a shell.
//
// The program is looked up on PATH and gets its arguments exactly as given:
// spaces, quotes, ";", "$" or "*" in a file or catalog name reach it as plain
// bytes. Standard input is /dev/null, standard output is captured, standard
// error goes to the log. Use this for every command that carries a name from
// outside and for every command that changes the machine (mount, umount,
// reboot, shutdown, date, hwclock, modprobe, calibration, update), so tests
// can record those instead of running them (see setprocesshandler).
//
//   ProcessResult r = runprocess({"umount", mrlib::UsbDrivePath()});
//   if (r.status != 0) ...
//
//   BackgroundProcess tar({"tar", "-cvf", archive, folder});
//   std::string lines;
//   while (tar.poll(lines)) { show progress; sleep a little; }
//   int status = tar.status();

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mrlib {

struct ProcessResult {
  // Exit code of the program; -1 when it could not be started or was killed
  // by a signal.
  int status = -1;
  std::string output;  // what it wrote to its standard output
};

// Runs the program to its end.
ProcessResult runprocess(const std::vector<std::string>& argv);

// A program running beside the caller, polled for output and end.
class BackgroundProcess {
 public:
  explicit BackgroundProcess(const std::vector<std::string>& argv);
  // Waits for a program that still runs, so none is left behind unreaped.
  ~BackgroundProcess();
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  // Appends what the program wrote since the last call to output, without
  // blocking. True while it runs; false once it has ended (or never started),
  // with all of its output handed out.
  bool poll(std::string& output);

  // Blocks until the program ends; its result holds the output not yet polled.
  ProcessResult wait();

  // Exit status once poll returned false or wait returned; -1 before.
  int status() const { return exitstatus; }

 private:
  // Reads what is there without blocking; closes the pipe at its end.
  void readavailable(std::string& output);
  void closepipe();
  // True when the program has ended (waiting for that if block): its status
  // is kept and the rest of its output read.
  bool ended(std::string& output, bool block);

  pid_t pid = -1;
  int pipefd = -1;
  int exitstatus = -1;
  std::string unread;  // a recorded reply's output, handed out by the first poll
};

// Test hook. While a handler is installed every run, plain or in the
// background, is given to it instead of starting a program, and its result is
// what the caller sees (a background run then ends at its first poll). A
// handler that answers std::nullopt lets that program run for real (tests
// run tar or rsync on throw-away folders while mount stays recorded). An
// empty handler restores real runs.
using ProcessHandler = std::function<std::optional<ProcessResult>(const std::vector<std::string>& argv)>;
void setprocesshandler(ProcessHandler handler);

// Records the argument vector of every run while it lives and answers each
// with reply.
class ProcessRecorder {
 public:
  explicit ProcessRecorder(ProcessResult reply = ProcessResult{0, ""});
  ~ProcessRecorder();
  ProcessRecorder(const ProcessRecorder&) = delete;
  ProcessRecorder& operator=(const ProcessRecorder&) = delete;

  std::vector<std::vector<std::string>> runs;
  ProcessResult reply;
};

}  // namespace mrlib

/*
 * Runs outside programs either through an installed test handler or through posix_spawnp with
 * standard output on a non-blocking pipe. A BackgroundProcess keeps pid and pipefd, each -1 once
 * the program has been reaped or its pipe closed, or when it never started; poll and wait read the
 * pipe and reap the program with waitpid, and whichever first sees its end stores exitstatus.
 * runprocess is one BackgroundProcess waited on at once.
 */
#include "mrlib/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

extern char** environ;

namespace mrlib {

namespace {

// A function-local static exists before its first use, whatever order other files initialise in.
ProcessHandler& installedhandler() {
  static ProcessHandler handler;
  return handler;
}

// Starts argv with its standard output on a pipe; the read end is returned in
// pipefd, non-blocking. False (and a log line) when it cannot start.
bool spawn(const std::vector<std::string>& argv, pid_t& pid, int& pipefd) {
  if (argv.empty()) {
    std::cout << "runprocess() no program given\n";
    return false;
  }
  int fds[2];
  // O_CLOEXEC keeps both pipe ends out of other programs this process starts; dup2 gives the child
  // a stdout without that flag.
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    std::cout << "runprocess() pipe failed: " << std::strerror(errno) << "\n";
    return false;
  }
  std::vector<char*> cargv;
  for (const std::string& arg : argv) cargv.push_back(const_cast<char*>(arg.c_str()));
  cargv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  const int error = posix_spawnp(&pid, cargv[0], &actions, nullptr, cargv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (error != 0) {
    std::cout << "runprocess() could not start '" << argv[0] << "': " << std::strerror(error) << "\n";
    ::close(fds[0]);
    return false;
  }
  ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
  pipefd = fds[0];
  return true;
}

}  // namespace

ProcessResult runprocess(const std::vector<std::string>& argv) { return BackgroundProcess(argv).wait(); }

BackgroundProcess::BackgroundProcess(const std::vector<std::string>& argv) {
  // A reply leaves pid at -1, so the first poll hands out its output and returns false.
  if (const ProcessHandler& handler = installedhandler()) {
    if (std::optional<ProcessResult> reply = handler(argv)) {
      exitstatus = reply->status;
      unread = reply->output;
      return;
    }
  }
  spawn(argv, pid, pipefd);
}

BackgroundProcess::~BackgroundProcess() { wait(); }

bool BackgroundProcess::poll(std::string& output) {
  output += unread;
  unread.clear();
  if (pid < 0) return false;
  readavailable(output);
  return !ended(output, false);
}

ProcessResult BackgroundProcess::wait() {
  ProcessResult result;
  result.output.swap(unread);
  // The loop stops once the pipe reaches its end or the program is reaped, whichever comes first.
  while (pid >= 0 && pipefd >= 0) {
    pollfd ready = {pipefd, POLLIN, 0};
    ::poll(&ready, 1, 100);  // a helper it started may hold the pipe open: look at the program too
    readavailable(result.output);
    ended(result.output, false);
  }
  // The pipe ended first: block until the program itself exits.
  if (pid >= 0) ended(result.output, true);
  result.status = exitstatus;
  return result;
}

void BackgroundProcess::readavailable(std::string& output) {
  char buffer[4096];
  while (pipefd >= 0) {
    const ssize_t got = ::read(pipefd, buffer, sizeof buffer);
    if (got > 0) {
      output.append(buffer, size_t(got));
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else if (got < 0 && errno == EAGAIN) {
      return;
    } else {
      closepipe();  // end of output, or a pipe that cannot be read
    }
  }
}

void BackgroundProcess::closepipe() {
  if (pipefd >= 0) ::close(pipefd);
  pipefd = -1;
}

bool BackgroundProcess::ended(std::string& output, bool block) {
  int wstatus = 0;
  pid_t got;
  do {
    got = ::waitpid(pid, &wstatus, block ? 0 : WNOHANG);
  } while (got < 0 && errno == EINTR);
  if (got == 0) return false;
  // A signal death or a failed waitpid both give -1.
  exitstatus = (got == pid && WIFEXITED(wstatus)) ? WEXITSTATUS(wstatus) : -1;
  pid = -1;
  readavailable(output);  // what it wrote just before its end
  closepipe();            // helpers it left behind no longer count
  return true;
}

void setprocesshandler(ProcessHandler handler) { installedhandler() = std::move(handler); }

ProcessRecorder::ProcessRecorder(ProcessResult reply) : reply(std::move(reply)) {
  // The handler keeps this, so the recorder must outlive every run it records; a test may change
  // reply between runs.
  setprocesshandler([this](const std::vector<std::string>& argv) -> std::optional<ProcessResult> {
    runs.push_back(argv);
    return this->reply;
  });
}

// Installs an empty handler, so runs become real again; any handler set before the recorder is not
// put back.
ProcessRecorder::~ProcessRecorder() { setprocesshandler(nullptr); }

}  // namespace mrlib

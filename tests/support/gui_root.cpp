/*
 * Lays the program data into a temporary root with the install script and makes that root the
 * working directory until destruction, when the previous one is restored.
 */
#include "gui_root.h"

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <stdexcept>

namespace testsupport {

namespace {

void RunInstallScript(const std::string& script, const std::string& root) {
  const pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/bash", "bash", script.c_str(), root.c_str(), static_cast<char*>(nullptr));
    // Reached only if exec fails; _exit keeps the child from running the parent's test code.
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("install-data.sh failed for " + root);
}

}  // namespace

GuiRoot::GuiRoot() {
  RunInstallScript(SourceDir() + "scripts/install-data.sh", root.Path(""));
  char cwd[PATH_MAX];
  // If the current directory cannot be read, the destructor returns to "/".
  previouscwd = getcwd(cwd, sizeof cwd) ? cwd : "/";
  if (chdir(root.Path("").c_str()) != 0) throw std::runtime_error("cannot enter " + root.Path(""));
}

GuiRoot::~GuiRoot() {
  // Leave the folder before TempRoot removes it.
  if (chdir(previouscwd.c_str()) != 0) perror("GuiRoot: cannot return to the previous folder");
}

}  // namespace testsupport

// touchnudge: keeps the HID touch controller awake. Started from outside the
// kiosk program; takes no arguments.
#include <sys/ioctl.h>
#include <unistd.h>
#include <fcntl.h>

#include "touchnudge/HidAccess.h"

namespace {

int open_node(const char* path, int flags) { return ::open(path, flags); }
int control_node(int fd, unsigned long request, void* argument) { return ::ioctl(fd, request, argument); }
int pause_for(unsigned int microseconds) { return ::usleep(microseconds); }

}  // namespace

int main() {
  const HidAccess libc = {&open_node, &control_node, &::write, &::close, &pause_for};
  return touchnudge_run(libc, stdout, stderr);
}

// The system calls the keep-alive tool makes, as one table, so the scan and
// the keep-alive loop run the same way against real raw HID nodes (main fills
// the table with the C library's calls) and against a made-up device set.
#ifndef TOUCHNUDGE_HIDACCESS_H
#define TOUCHNUDGE_HIDACCESS_H

#include <cstddef>
#include <cstdio>
#include <sys/types.h>

struct HidAccess {
  int (*open)(const char* path, int flags);
  int (*ioctl)(int fd, unsigned long request, void* argument);
  ssize_t (*write)(int fd, const void* bytes, size_t count);
  int (*close)(int fd);
  int (*usleep)(unsigned int microseconds);
};

// The name of a Linux input bus number, as the log shows it.
const char* bus_str(int bus);

// Looks through "/dev/hidraw0" to "/dev/hidraw9" for the touch controller and,
// once found, keeps it awake for as long as the program runs (it never
// returns then). Returns 0 when no node is the controller. The log goes to
// `out`, system-call failures to `err` in perror's form.
int touchnudge_run(const HidAccess& hid, FILE* out, FILE* err);

#endif

/*
 * Scans raw HID nodes through the HidAccess table, logging each node's descriptor, name and phys
 * text, and stops at the first node whose buffer then holds kControllerPhys. touchnudge_run owns
 * one descriptor record and one 256-byte buffer, which describe_node, greet_controller and
 * keep_awake reuse in turn. The match test reads the buffer as describe_node leaves it, so the
 * phys query must stay last there. greet_controller sets a feature report and reads it back, then
 * keep_awake writes a two-byte report every kPeriodMicroseconds and never returns.
 */
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>

#include "touchnudge/HidAccess.h"

namespace {

// Covers hidraw0 to hidraw9; path[32] in touchnudge_run holds any of these names.
const int kNodes = 10;
const size_t kBufferSize = 256;
const char kControllerPhys[] = "FTSC1000";
const unsigned int kPeriodMicroseconds = 200000;

// perror's form, to the given stream; errno is read before anything else can
// change it.
void report_failure(FILE* err, const char* what) {
  const int error = errno;
  fprintf(err, "%s: %s\n", what, strerror(error));
}

void print_bytes(FILE* out, const unsigned char* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) fprintf(out, "%hhx ", bytes[i]);
  fputs("\n\n", out);
}

// The texts the controller reports end inside the buffer, whatever it sent.
void end_text(unsigned char* buffer) { buffer[kBufferSize - 1] = 0; }

void describe_node(const HidAccess& hid, int fd, FILE* out, FILE* err, hidraw_report_descriptor& descriptor,
                   unsigned char* buffer) {
  int descriptorSize = 0;
  // A failed size query leaves descriptorSize at 0, so the descriptor request that follows asks
  // for an empty descriptor.
  if (hid.ioctl(fd, HIDIOCGRDESCSIZE, &descriptorSize) < 0) {
    report_failure(err, "HIDIOCGRDESCSIZE");
  } else {
    fprintf(out, "Report Descriptor Size: %d\n", descriptorSize);
  }

  // A size the node reports beyond the record would make the dump read past it.
  if (descriptorSize < 0) descriptorSize = 0;
  if (descriptorSize > HID_MAX_DESCRIPTOR_SIZE) descriptorSize = HID_MAX_DESCRIPTOR_SIZE;
  descriptor.size = static_cast<unsigned>(descriptorSize);
  if (hid.ioctl(fd, HIDIOCGRDESC, &descriptor) < 0) {
    report_failure(err, "HIDIOCGRDESC");
  } else {
    fputs("Report Descriptor:\n", out);
    // The size is clamped again because the ioctl has written into the record and may have changed
    // it.
    const size_t shown = descriptor.size > HID_MAX_DESCRIPTOR_SIZE ? HID_MAX_DESCRIPTOR_SIZE : descriptor.size;
    print_bytes(out, descriptor.value, shown);
  }

  if (hid.ioctl(fd, HIDIOCGRAWNAME(kBufferSize), buffer) < 0) {
    report_failure(err, "HIDIOCGRAWNAME");
  } else {
    end_text(buffer);
    fprintf(out, "Raw Name: %s\n", reinterpret_cast<char*>(buffer));
  }

  if (hid.ioctl(fd, HIDIOCGRAWPHYS(kBufferSize), buffer) < 0) {
    report_failure(err, "HIDIOCGRAWPHYS");
  } else {
    end_text(buffer);
    fprintf(out, "Raw Phys: %s\n", reinterpret_cast<char*>(buffer));
  }
}

void greet_controller(const HidAccess& hid, int fd, FILE* out, FILE* err, unsigned char* buffer) {
  hidraw_devinfo info;
  memset(&info, 0, sizeof info);
  if (hid.ioctl(fd, HIDIOCGRAWINFO, &info) < 0) {
    report_failure(err, "HIDIOCGRAWINFO");
  } else {
    fputs("Raw Info:\n", out);
    fprintf(out, "\tbustype: %d (%s)\n", static_cast<int>(info.bustype), bus_str(info.bustype));
    fprintf(out, "\tvendor: 0x%04hx\n", static_cast<unsigned short>(info.vendor));
    fprintf(out, "\tproduct: 0x%04hx\n", static_cast<unsigned short>(info.product));
  }

  buffer[0] = 0x09;
  buffer[1] = 0xFF;
  buffer[2] = 0xFF;
  buffer[3] = 0xFF;
  // HIDIOCSFEATURE(4) sends exactly the four bytes set above.
  int result = hid.ioctl(fd, HIDIOCSFEATURE(4), buffer);
  if (result < 0) {
    report_failure(err, "HIDIOCSFEATURE");
  } else {
    fprintf(out, "ioctl HIDIOCSFEATURE returned: %d\n", result);
  }

  buffer[0] = 0x09;
  // The first byte names the report to fetch; the reply overwrites the same buffer.
  result = hid.ioctl(fd, HIDIOCGFEATURE(kBufferSize), buffer);
  if (result < 0) {
    report_failure(err, "HIDIOCGFEATURE");
  } else {
    fprintf(out, "ioctl HIDIOCGFEATURE returned: %d\n", result);
    fputs("Report data (not containing the report number):\n\t", out);
    // The result is a byte count; the clamp keeps the dump inside the buffer, so a reported 300
    // prints 256 bytes.
    print_bytes(out, buffer, static_cast<size_t>(result) > kBufferSize ? kBufferSize : result);
  }
  fflush(out);
}

[[noreturn]] void keep_awake(const HidAccess& hid, int fd, FILE* out, FILE* err, unsigned char* buffer) {
  for (;;) {
    buffer[0] = 0x01;
    buffer[1] = 0x77;
    if (hid.write(fd, buffer, 2) < 0) {
      // fprintf and fflush may change errno, so it is saved and restored to let report_failure
      // print the write's own error.
      const int error = errno;
      fprintf(out, "Error: %d\n", error);
      fflush(out);
      errno = error;
      report_failure(err, "write");
    }
    // A failed write is only logged; the loop keeps writing at the same period.
    hid.usleep(kPeriodMicroseconds);
  }
}

}  // namespace

const char* bus_str(int bus) {
  switch (bus) {
    // These are the Linux BUS_* input bus values; any other number prints as "Other".
    case 3: return "USB";
    case 4: return "HIL";
    case 5: return "Bluetooth";
    case 6: return "Virtual";
    default: return "Other";
  }
}

int touchnudge_run(const HidAccess& hid, FILE* out, FILE* err) {
  hidraw_report_descriptor descriptor;
  unsigned char buffer[kBufferSize];
  char path[32];

  for (int node = 0; node < kNodes; ++node) {
    snprintf(path, sizeof path, "/dev/hidraw%d", node);
    fprintf(out, "\n\n\nChecking hid device: '%s'\n", path);
    fflush(out);
    const int fd = hid.open(path, O_RDWR | O_NONBLOCK);
    if (fd < 0) {
      // A node that cannot be opened is logged and skipped, so missing nodes don't stop the scan.
      report_failure(err, "Unable to open device");
      continue;
    }

    // Both are zeroed for each node so a text left over from an earlier node cannot produce a
    // match.
    memset(&descriptor, 0, sizeof descriptor);
    memset(buffer, 0, sizeof buffer);
    describe_node(hid, fd, out, err, descriptor, buffer);

    // When the path query failed the buffer still holds the name, and the
    // test is made on that.
    if (!strstr(reinterpret_cast<char*>(buffer), kControllerPhys)) {
      fputs("Not the correct Raw Phys name, continuing to next device...\n", out);
      // Only rejected nodes are closed; the matching descriptor stays open for keep_awake.
      hid.close(fd);
      continue;
    }
    greet_controller(hid, fd, out, err, buffer);
    keep_awake(hid, fd, out, err, buffer);
  }
  // Reached only when no node matched, since a match never returns.
  return 0;
}

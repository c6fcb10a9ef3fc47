/*
 * Finds out which tablet model the program runs on and measures the machine's free memory, free
 * disk space and open files, mostly by running shell pipelines and reading their numeric output.
 * DetermineHWVersion reads the model file, falls back to the kernel release, and caches the result
 * in the static hwver, which the USB and overlay code read. When set, freememstandin and
 * freespaceprobe replace the memory and disk measurements. PanWidthFor maps a model to the width
 * of the View window.
 */
#include "app/HardwareModel.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/DideveRid.h"
#include "mrlib/filesystem.h"
#include "mrlib/paths.h"
#include "mrlib/process.h"

namespace fs = mrlib::filesystem;

int DideveRid::hwver = Unknown;
std::function<int()> DideveRid::freememstandin;

namespace {

const int kHighestModelNumber = 254;

bool StartsWith(const std::string& text, const char* start) {
  return text.compare(0, strlen(start), start) == 0;
}

// The model told by the kernel release; Zrt150 when uname cannot be started.
int ModelFromUname() {
  // The first output line, newline included, is the release. A read failure leaves "", which
  // matches no prefix and gives Zrt250.
  FILE* pipe = popen("/bin/uname -r", "r");
  if (!pipe) {
    printf("APP::DetermineHWVersion() Unable to execute uname command to pull the kernel "
           "version, defaulting hwver to 1");
    return Zrt150;
  }
  char line[256] = "";
  if (!fgets(line, sizeof line, pipe)) {
    printf("Error reading on uname -r\n");
    line[0] = '\0';
  }
  pclose(pipe);
  return HWVerForKernelRelease(line);
}

// A "Name:  value kB" entry of the kernel's memory report; -1 when missing.
long MemInfoKb(const std::string& meminfo, const std::string& name) {
  std::istringstream lines(meminfo);
  for (std::string line; std::getline(lines, line);)
    if (line.compare(0, name.size() + 1, name + ":") == 0)
      return strtol(line.c_str() + name.size() + 1, nullptr, 10);
  return -1;
}

}  // namespace

int HWVerForKernelRelease(const std::string& release) {
  // The prefixes are tested in order; any other release, "" included, gives Zrt250.
  if (StartsWith(release, "2.6.14")) return Zrt150;
  if (StartsWith(release, "2.6.22.1-omap1")) return Archos57;
  if (StartsWith(release, "2.6.38-8-generic")) return AsusEP121;
  return Zrt250;
}

int DideveRid::DetermineHWVersion() {
  // Once hwver is set, the model is never detected again.
  if (hwver != Unknown) return hwver;
  const std::string modelfile = mrlib::SystemPath("/etc/vl/hwver");
  if (fs::exists(modelfile)) {
    const int model = fs::readfiletoint(modelfile);
    // Values outside 1..254, 0 = Unknown included, fall through to the kernel release.
    if (model >= 1 && model <= kHighestModelNumber) {
      hwver = model;
      printf("APP::DetermineHWVersion() hwver: %d\n", hwver);
      return hwver;
    }
  }
  hwver = ModelFromUname();
  printf("APP::DetermineHWVersion() hwver: %d\n", hwver);
  return hwver;
}

int DideveRid::NumFilesOpen() {
  const int lines = fs::runproctoint("/bin/ls -la /proc/" + std::to_string(getpid()) + "/fd |wc -l");
  // Two lines are subtracted from the line count of the fd listing; a failed pipeline gives -1.
  return lines < 0 ? -1 : lines - 2;
}

void DideveRid::LogOpenFiles() {
  const std::string listing =
      mrlib::runprocess({"/bin/ls", "-la", "/proc/" + std::to_string(getpid()) + "/fd"}).output;
  printf("List of currently open files:\n%s", listing.c_str());
}

int DideveRid::FreeHDSpacePercent() {
  const int used =
      fs::runproctoint("df -m /root |grep -v Filesystem |awk '{ print $5 }' |awk -F%% '{ print $1 }'");
  // Turns df's Use% into free percent: 37 gives 63. A negative reading stays -1.
  return used < 0 ? -1 : 100 - used;
}

std::function<int()> DideveRid::freespaceprobe;

// Read in-process: the imports ask before every tenth file.
int DideveRid::FreeHDSpaceMegs() {
  if (freespaceprobe) return freespaceprobe();
  struct statvfs disk;
  if (statvfs("/root", &disk) != 0) return -1;
  // The block count is widened before multiplying so large disks do not overflow: 1,000,000 blocks
  // of 4096 bytes give 3906 MB.
  return static_cast<int>(static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize / (1024 * 1024));
}

int DideveRid::FreeMem() {
  if (freememstandin) return freememstandin();
  // Callers ask before every file they load: once "free" has shown that it
  // prints no buffers/cache line, no further shell is started for it.
  static bool freehasbuffersline = true;
  // The flag is static and never set back, so the switch to /proc/meminfo lasts for the rest of
  // the run.
  if (freehasbuffersline) {
    const int free = fs::runproctoint("free -m |grep \"buffers/cache\" |awk '{ print $4 }'");
    // A result of 0 or less is taken to mean the buffers/cache line is missing.
    if (free > 0) return free;
    freehasbuffersline = false;
  }
  std::ifstream in(mrlib::SystemPath("/proc/meminfo"));
  std::ostringstream meminfo;
  meminfo << in.rdbuf();
  const long kb = MemInfoKb(meminfo.str(), "MemFree") + MemInfoKb(meminfo.str(), "Buffers") +
                  MemInfoKb(meminfo.str(), "Cached");
  // The kilobytes are summed, then turned into megabytes: 204800 + 10240 + 30720 kB give 240.
  return static_cast<int>(kb / 1024);
}

float PanWidthFor(int hwver) {
  switch (hwver) {
    case VLPad:
    case VLPad2:
    case VLPad3:
    case N2600:
      return 4.278f;
    case MSIWindpad:
      return 4.428f;
    default:
      return 5.347f;
  }
}

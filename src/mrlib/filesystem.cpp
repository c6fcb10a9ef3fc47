/*
 * Wraps POSIX calls for testing, reading, listing, copying and removing files and folders, and for
 * running shell commands, printing most actions to stdout. readstart and readstarts read the first
 * bytes of files, and readstarts spreads one folder's files over several threads that share an
 * atomic counter. readwhole reads a whole regular file up to a limit. listdir follows links into
 * folders and stops at cycles, using a stack of device and inode pairs. Removal and copying judge
 * entries with lstat, so links are never descended.
 */
#include "mrlib/filesystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <new>
#include <thread>

#include "mrlib/together.h"

namespace mrlib {
namespace filesystem {

namespace {

const char* boolstr(bool value) { return value ? "true" : "false"; }

std::string withouttrailingslashes(std::string path) {
  while (!path.empty() && path.back() == '/') path.pop_back();
  return path;
}

// Trailing slashes are stripped first. "/" becomes "" and is reported as missing, so exists("/")
// is false.
bool statpath(const std::string& path, struct stat& st) {
  const std::string stripped = withouttrailingslashes(path);
  return !stripped.empty() && ::stat(stripped.c_str(), &st) == 0;
}

// What an entry met while walking a tree is, without following a link.
enum class EntryKind { Folder, File, Other };

// lstat is used so that a link, even one to a folder, counts as Other and is unlinked or skipped,
// never walked.
EntryKind entrykind(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return EntryKind::Other;
  if (S_ISDIR(st.st_mode)) return EntryKind::Folder;
  if (S_ISREG(st.st_mode)) return EntryKind::File;
  return EntryKind::Other;
}

void unlinkentry(const std::string& path) {
  std::cout << "fs::remove(" << path << ")\n";
  ::unlink(path.c_str());
}

// The count includes the descriptor that opendir holds while it lists the folder.
int countopendescriptors() {
  return int(listdir("/proc/" + std::to_string(getpid()) + "/fd", true, false).size());
}

}  // namespace

// stat follows links, so a link whose target is gone reads as missing.
bool exists(std::string filename) {
  struct stat st;
  return statpath(filename, st);
}

bool is_directory(std::string filename) {
  struct stat st;
  return statpath(filename, st) && S_ISDIR(st.st_mode);
}

bool is_regular_file(std::string path) {
  struct stat st;
  // lstat is used here, without slash stripping, so a link to a file answers false.
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

long file_size(std::string path) {
  // -1 means missing. -2 means stat failed after exists passed, for example because the file
  // vanished in between.
  if (!exists(path)) return -1;
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return -2;
  return long(st.st_size);
}

namespace {

// Fills bytes from the open file as far as their size on entry, shrinking
// them to what the file held.
void readinto(int fd, std::string& bytes) {
  size_t got = 0;
  while (got < bytes.size()) {
    // An interrupted read is retried. End of file or another error stops the loop. A 512-byte
    // buffer for a 100-byte file ends at 100.
    const ssize_t n = ::read(fd, &bytes[got], bytes.size() - got);
    if (n > 0)
      got += size_t(n);
    else if (!(n < 0 && errno == EINTR))
      break;
  }
  bytes.resize(got);
}

// Fills start.bytes from the file just opened, up to its size on entry, and
// closes it; a file that did not open leaves no bytes.
void readopened(int fd, FileStart& start) {
  // A failed open leaves opened false and the bytes empty, so callers see nothing rather than the
  // zero fill.
  if (fd < 0) {
    start.bytes.clear();
    return;
  }
  start.opened = true;
  readinto(fd, start.bytes);
  ::close(fd);
}

// Below this many files another reader costs more than it saves.
const size_t kFilesPerReader = 128;
// The readers take the files in runs of this many, each the next run not
// yet taken: a reader that started late or was held up by the system takes
// fewer, rather than keeping the others waiting for its fixed share.
const size_t kFilesPerTake = 16;

void readstartsrange(int folderfd, const std::vector<std::string>& names, std::vector<FileStart>& starts,
                     std::atomic<size_t>& nexttake) {
  for (;;) {
    // fetch_add hands each thread a run that no other thread gets, so each starts[i] is written by
    // one thread only. With 300 names, the runs begin at 0, 16, ... 288, and the take at 304 ends
    // the loop.
    const size_t begin = nexttake.fetch_add(kFilesPerTake);
    if (begin >= names.size()) return;
    const size_t end = std::min(names.size(), begin + kFilesPerTake);
    for (size_t i = begin; i < end; ++i)
      readopened(::openat(folderfd, names[i].c_str(), O_RDONLY | O_CLOEXEC), starts[i]);
  }
}

}  // namespace

FileStart readstart(const std::string& filename, size_t count) {
  FileStart start;
  // The zero fill sets how much is read. readopened shrinks it to what the file held.
  start.bytes.assign(count, '\0');
  readopened(::open(filename.c_str(), O_RDONLY | O_CLOEXEC), start);
  return start;
}

WholeFile readwhole(const std::string& filename, size_t limit) {
  WholeFile file;
  const int fd = ::open(filename.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return file;
  file.opened = true;
  struct stat st;
  // Only a regular file of at most limit bytes is read. Otherwise opened is true and bytes stay
  // empty, leaving the file to be read another way.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) <= limit) {
    try {
      file.bytes.resize(size_t(st.st_size));
      file.whole = true;
      readinto(fd, file.bytes);
    } catch (const std::bad_alloc&) {
      file.bytes.clear();  // left to be read as it goes
    }
  }
  ::close(fd);
  return file;
}

std::vector<FileStart> readstarts(const std::string& folder, const std::vector<std::string>& names, size_t count) {
  // The buffers are made here, so the readers only shrink them and cannot
  // fail on memory.
  std::vector<FileStart> starts(names.size());
  for (FileStart& start : starts) start.bytes.assign(count, '\0');
  const int folderfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderfd < 0) {
    for (FileStart& start : starts) start.bytes.clear();
    return starts;
  }
  // For 1000 names on 4 cores this gives min(4, 7) = 4 readers. For 100 names, 100 / 128 = 0,
  // which the outer max raises to 1, as it also does when hardware_concurrency reports 0.
  const size_t readers =
      std::max<size_t>(1, std::min<size_t>(std::thread::hardware_concurrency(), names.size() / kFilesPerReader));
  std::atomic<size_t> nexttake(0);
  runtogether(readers, [&] { readstartsrange(folderfd, names, starts, nexttake); });
  ::close(folderfd);
  return starts;
}

std::string leaf(std::string fullpath) {
  // Only one trailing slash is dropped: "a/b/" gives "b", but "a/b//" gives "".
  if (!fullpath.empty() && fullpath.back() == '/') fullpath.pop_back();
  const size_t slash = fullpath.rfind('/');
  return slash == std::string::npos ? fullpath : fullpath.substr(slash + 1);
}

namespace {

// A folder's identity on disk, so a walk that follows links notices when a
// link leads back into a folder it is already inside.
typedef std::pair<dev_t, ino_t> FolderId;

void listinto(std::string directory, bool fullname, bool recursive, std::vector<FolderId>& walkpath,
              std::vector<std::string>& entries) {
  struct stat st;
  if (directory.empty() || !statpath(directory, st) || !S_ISDIR(st.st_mode)) {
    std::cout << "mrlib::filesystem::listdir '" << directory << "' is not a directory.\n";
    return;
  }
  const FolderId id(st.st_dev, st.st_ino);
  // Only the folders on the current path are compared, so a folder reached twice by different
  // links is listed twice, and only a cycle is cut.
  for (const FolderId& outer : walkpath) {
    if (outer == id) {
      std::cout << "mrlib::filesystem::listdir '" << directory << "' leads back into itself, not listed again.\n";
      return;
    }
  }
  if (directory.back() != '/') directory += '/';
  DIR* dir = ::opendir(directory.c_str());
  if (!dir) {
    std::cout << "mrlib::filesystem::listdir Couldn't open directory: '" << directory << "'\n";
    return;
  }
  walkpath.push_back(id);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    entries.push_back(fullname ? directory + name : name);
    // is_directory follows links, so linked folders are entered. The walkpath check above stops a
    // link that leads back up.
    if (recursive && is_directory(directory + name)) listinto(directory + name, fullname, true, walkpath, entries);
  }
  // Popped after the folder is done, so sibling folders are not taken for ancestors.
  walkpath.pop_back();
  ::closedir(dir);
}

}  // namespace

std::vector<std::string> listdir(std::string directory, bool fullname, bool recursive) {
  std::vector<std::string> entries;
  if (directory.empty()) return entries;
  std::vector<FolderId> walkpath;
  listinto(directory, fullname, recursive, walkpath, entries);
  return entries;
}

int readfiletoint(std::string filename) {
  std::ifstream in(filename);
  if (!in.is_open()) return -1;
  char line[255];
  if (!in.getline(line, sizeof line)) return -2;
  // -1 when the file does not open, -2 when it has no line or the line exceeds 254 characters.
  // strtol turns "abc" into 0.
  return int(std::strtol(line, nullptr, 10));
}

int writeinttofile(std::string path, int value) {
  FILE* file = ::fopen(path.c_str(), "w");
  if (!file) {
    std::cout << "fs::writefiletoint(" << path << ", " << value << ") Failed\n";
    return -1;
  }
  const bool written = std::fprintf(file, "%d", value) > 0;
  // fclose is checked because the buffered number is written out at close.
  const bool closed = std::fclose(file) == 0;
  return written && closed ? 0 : -1;
}

FILE* fopen(const char* path, const char* mode) {
  FILE* file = ::fopen(path, mode);
  if (!file) return file;
  const int count = countopendescriptors();
  // The count includes the file just opened. The file is returned whether or not the listing is
  // printed.
  if (count > 512) {
    std::cout << "fs::fopen() Possible runaway open files, current count: " << count << "\n";
    const std::string command = "ls -l /proc/" + std::to_string(getpid()) + "/fd";
    std::cout.flush();
    if (std::system(command.c_str()) == -1) std::cout << "fs::fopen() Error executing: '" << command << "'\n";
    std::fflush(stdout);
    std::cout << "fs::fopen() END\n";
  }
  return file;
}

int remove(std::string path, bool) {
  std::cout << "fs::remove(" << path << ")\n";
  // Only unlink is used, so a folder is not removed. The bool is ignored.
  return ::unlink(path.c_str());
}

int rename(std::string from, std::string to) {
  std::cout << "fs::rename(" << from << ", " << to << ")\n";
  if (::rename(from.c_str(), to.c_str()) == 0) return 0;
  std::cout << "An error has occured: " << errno << "\n";
  return -1;
}

int create_directory(std::string path) {
  std::cout << "fs::create_directory(" << path << ")\n";
  // mkdir makes one level only, and the process umask still applies to 0755.
  return ::mkdir(path.c_str(), 0755);
}

void create_missing_directory(const std::string& path) {
  if (!exists(path)) create_directory(path);
}

int copy_file(std::string from, std::string to) {
  std::cout << "fs::copy_file(" << from << ", " << to << ")\n";
  FILE* source = ::fopen(from.c_str(), "rb");
  if (!source) {
    std::cout << "Unable to open file '" << from << "' for copy source\n";
    return -1;
  }
  FILE* destination = ::fopen(to.c_str(), "wb");
  if (!destination) {
    std::cout << "Unable to open file '" << to << "' for copy destination\n";
    std::fclose(source);
    return -1;
  }
  char buffer[16384];
  bool written = true;
  size_t got;
  while (written && (got = std::fread(buffer, 1, sizeof buffer, source)) > 0)
    written = std::fwrite(buffer, 1, got, destination) == got;
  // ferror tells a read error apart from a normal end of file.
  const bool readall = !std::ferror(source);
  std::fclose(source);
  const bool closed = std::fclose(destination) == 0;
  if (readall && written && closed) return 0;
  std::cout << "fs::copy_file(" << from << ", " << to << ") failed: " << std::strerror(errno) << "\n";
  return -1;
}

int compare_files(std::string filea, std::string fileb) {
  const long size = file_size(filea);
  // Sizes are compared first, so files that are missing or of different lengths give -1 without
  // being read.
  if (size < 0 || file_size(fileb) != size) return -1;
  FILE* a = ::fopen(filea.c_str(), "rb");
  FILE* b = ::fopen(fileb.c_str(), "rb");
  int result = a && b ? 0 : -1;
  char bufa[16384], bufb[16384];
  while (result == 0) {
    const size_t gota = std::fread(bufa, 1, sizeof bufa, a);
    const size_t gotb = std::fread(bufb, 1, sizeof bufb, b);
    if (gota != gotb || std::memcmp(bufa, bufb, gota) != 0) result = -1;
    // When both reach their end together, gota is 0 and the equal result stays 0.
    if (gota == 0) break;
  }
  if (a) std::fclose(a);
  if (b) std::fclose(b);
  return result;
}

int remove_all(std::string dir, bool removedir) {
  std::cout << "fs::remove_all(" << dir << ", removedir=" << boolstr(removedir) << ")\n";
  // listdir is not recursive here. This function recurses itself for real folders only, and it
  // always answers 0.
  for (const std::string& entry : listdir(dir, true, false)) {
    if (entrykind(entry) == EntryKind::Folder)
      remove_all(entry, true);
    else
      unlinkentry(entry);
  }
  if (removedir) ::rmdir(dir.c_str());
  return 0;
}

int removedir(std::string dir, bool deletefiles, bool recursive) {
  std::cout << "fs::removedir(dir: " << dir << ", deletefiles: " << boolstr(deletefiles)
            << ", recursive: " << boolstr(recursive) << ")\n";
  if (!is_directory(dir)) {
    std::cout << "fs::removedir(" << dir << ") not a directory\n";
    return -1;
  }
  // With deletefiles false, files remain, so the rmdir below fails on a non-empty folder. The
  // answer is 0 whatever rmdir did.
  if (recursive || deletefiles) {
    for (const std::string& entry : listdir(dir, true, false)) {
      if (entrykind(entry) == EntryKind::Folder) {
        if (recursive) removedir(entry, true, true);
      } else if (deletefiles) {
        unlinkentry(entry);
      }
    }
  }
  ::rmdir(dir.c_str());
  return 0;
}

int copy_dir_contents(std::string fromdir, std::string todir, bool erasefilesaftercopy, bool erasediraftercopy,
                      bool recursive) {
  std::cout << "fs::copy_dir_contents(fromdir: " << fromdir << ", todir: " << todir
            << ", erasefilesaftercopy=" << boolstr(erasefilesaftercopy)
            << ", erasediraftercopy=" << boolstr(erasediraftercopy) << ", recursive: " << boolstr(recursive)
            << ")\n";
  if (!is_directory(fromdir)) {
    std::cout << "copy_dir_contents() fromdir: " << fromdir
              << " does not exist or is not a directory, cannot copy contents.\n";
    return -1;
  }
  if (!exists(todir)) {
    std::cout << "copy_dir_contents() todir: " << todir << " does not exist, creating.\n";
    // Only one level is created. The is_directory check below catches a failed creation.
    create_directory(todir);
  }
  if (!is_directory(todir)) {
    std::cout << "copy_dir_contents() todir: " << todir << " exists but is not a directory, cannot copy.\n";
    return -1;
  }
  bool allcopied = true;
  for (const std::string& entry : listdir(fromdir, true, false)) {
    const std::string target = todir + "/" + leaf(entry);
    switch (entrykind(entry)) {
      case EntryKind::Folder:
        if (recursive &&
            copy_dir_contents(entry, target, erasefilesaftercopy, erasediraftercopy, recursive) != 0)
          allcopied = false;
        break;
      case EntryKind::File:
        if (copy_file(entry, target) != 0)
          allcopied = false;  // the source stays: it may be the only good copy
        else if (erasefilesaftercopy)
          remove(entry);
        break;
      case EntryKind::Other:
        std::cout << "copy_dir_contents() skipping " << entry << ": not a regular file or folder\n";
        break;
    }
  }
  if (!allcopied) return -1;
  // The source folder is removed only after every entry was copied, and its files are deleted with
  // it.
  if (erasediraftercopy) removedir(fromdir, true, recursive);
  return 0;
}

std::string runproctostring(std::string cmd, int maxnumoflines) {
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (!pipe) return "";
  // Only 1 is special. Any other value reads all the output. "a\nb\n" with 1 gives "a".
  const bool firstlineonly = maxnumoflines == 1;
  std::string output;
  char buffer[1024];
  while (!std::feof(pipe) && !std::ferror(pipe)) {
    const size_t got = std::fread(buffer, 1, sizeof buffer, pipe);
    output.append(buffer, got);
    if (firstlineonly && output.find('\n') != std::string::npos) break;
  }
  ::pclose(pipe);
  if (firstlineonly) output = output.substr(0, output.find('\n'));
  return output;
}

int runproctoint(std::string cmd, bool) {
  FILE* pipe = ::popen(cmd.c_str(), "r");
  if (!pipe) return -1;
  char buffer[1025];
  // At most 1024 bytes are read, and strtol takes the leading number: "42\n" gives 42, and text
  // without a number gives 0.
  const size_t got = std::fread(buffer, 1, 1024, pipe);
  ::pclose(pipe);
  if (got == 0) return -1;
  buffer[got] = '\0';
  return int(std::strtol(buffer, nullptr, 10));
}

std::string fstreamstate(const std::ios& stream) {
  if (stream.rdstate() == std::ios::goodbit) return "[Stream Good]";
  std::string items;
  // A stream at end of file that also failed gives "[EOF, FAIL]".
  auto add = [&items](const char* item) { items += items.empty() ? item : std::string(", ") + item; };
  if (stream.eof()) add("EOF");
  if (stream.fail()) add("FAIL");
  if (stream.bad()) add("BAD");
  return "[" + items + "]";
}

}  // namespace filesystem
}  // namespace mrlib

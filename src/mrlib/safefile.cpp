/*
 * Writes a replacement for a file through a temporary file made beside it with mkstemp, and
 * renames it over the target only after fwrite, fflush, fsync and fclose have all succeeded. A
 * failure goes through fail, which prints the first reason to standard output, sets failed, and
 * has discard close and unlink the temporary file. The destructor also discards, so an object that
 * is dropped without a successful commit leaves the old file as it was. writefilesafely wraps one
 * construct, write and commit sequence.
 */
#include "mrlib/safefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <vector>

namespace mrlib {

namespace {

// The replacement keeps the permissions of the file it replaces; a new file
// gets the usual ones for the process.
mode_t modefor(const std::string& path) {
  struct stat st;
  // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
  // file-type bits of st_mode.
  if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
  // umask can be read only by setting it, so it is set to 0 and restored at once; for example,
  // umask 022 gives 0666 & ~022 = 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string folderof(const std::string& path) {
  const size_t slash = path.rfind('/');
  // A bare name lives in the current folder, and "/x" gives "/" rather than an empty string.
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself survive a power cut.
void syncfolder(const std::string& path) {
  const int fd = ::open(folderof(path).c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

SafeFile::SafeFile(const std::string& path) : path(path) {
  // mkstemp rewrites the six Xs in place, so it needs a writable, NUL-terminated buffer; for
  // example, "a.dat" becomes "a.dat.tmpXXXXXX".
  std::vector<char> name(path.begin(), path.end());
  const std::string suffix = ".tmpXXXXXX";
  name.insert(name.end(), suffix.begin(), suffix.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    fail("SafeFile::SafeFile() creating a temporary file", errno);
    return;
  }
  temppath = name.data();
  ::fchmod(fd, modefor(path));
  file = ::fdopen(fd, "wb");
  if (!file) {
    // errno is saved before close, which may overwrite it.
    const int error = errno;
    ::close(fd);
    fail("SafeFile::SafeFile() opening the temporary file", error);
  }
}

SafeFile::~SafeFile() { discard(); }

bool SafeFile::write(const void* data, size_t size) {
  if (!good()) return false;
  if (size > 0 && std::fwrite(data, 1, size, file) != size) fail("SafeFile::write()", errno);
  return good();
}

bool SafeFile::write(const std::string& bytes) { return write(bytes.data(), bytes.size()); }

int SafeFile::commit() {
  if (!good()) return -1;
  const bool flushed = std::fflush(file) == 0 && ::fsync(::fileno(file)) == 0;
  // The flush or fsync reason is kept here because the fclose below can change errno.
  const int flusherror = errno;
  const bool closed = std::fclose(file) == 0;
  // fclose releases the stream even when it fails, so file is nulled to keep discard from closing
  // it a second time.
  file = nullptr;
  if (!flushed) {
    fail("SafeFile::commit() flushing", flusherror);
  } else if (!closed) {
    fail("SafeFile::commit() closing", errno);
  } else if (::rename(temppath.c_str(), path.c_str()) != 0) {
    fail("SafeFile::commit() renaming", errno);
  }
  if (failed) return -1;
  // Cleared so that the destructor's discard does not unlink the file that now sits at path.
  temppath.clear();
  syncfolder(path);
  return 0;
}

void SafeFile::fail(const char* where, int error) {
  if (!failed) std::cout << where << " '" << path << "': " << std::strerror(error) << "\n";
  failed = true;
  discard();
}

void SafeFile::discard() {
  if (file) std::fclose(file);
  file = nullptr;
  if (!temppath.empty()) ::unlink(temppath.c_str());
  temppath.clear();
}

int writefilesafely(const std::string& path, const void* data, size_t size) {
  SafeFile out(path);
  out.write(data, size);
  return out.commit();
}

int writefilesafely(const std::string& path, const std::string& bytes) {
  return writefilesafely(path, bytes.data(), bytes.size());
}

}  // namespace mrlib

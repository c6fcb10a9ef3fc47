#pragma once
// Replacing a file so that it ends up holding either its old bytes or all of
// the new ones, never a torn mix: the new bytes go to a temporary file in the
// same folder ("<name>.tmpXXXXXX"), every write, the flush to disk and the
// close are checked, and only then is it renamed over the old file. A failed
// write leaves the old file as it was and removes the temporary one.
//
// Whole buffer:
//   if (mrlib::writefilesafely(path, bytes) != 0) ...
//
// Streamed records:
//   mrlib::SafeFile out(path);
//   out.write(&header, sizeof header);      // failures are remembered,
//   out.write(name);                         // later writes are skipped
//   if (out.commit() != 0) ...              // renames only when all went well

#include <cstddef>
#include <cstdio>
#include <string>

namespace mrlib {

class SafeFile {
 public:
  // Opens the temporary file; a failure shows in good() and commit().
  explicit SafeFile(const std::string& path);
  // Without a successful commit the temporary file is removed.
  ~SafeFile();
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  // False once anything has failed.
  bool write(const void* data, size_t size);
  bool write(const std::string& bytes);
  bool good() const { return file != nullptr && !failed; }

  // Flushes to disk, closes and renames over the target: 0, or -1 with the
  // old file untouched. Writes after a commit fail.
  int commit();

 private:
  // Logs the first failure and drops the temporary file.
  void fail(const char* where, int error);
  void discard();

  std::string path;
  std::string temppath;
  FILE* file = nullptr;
  bool failed = false;
};

int writefilesafely(const std::string& path, const void* data, size_t size);
int writefilesafely(const std::string& path, const std::string& bytes);

}  // namespace mrlib

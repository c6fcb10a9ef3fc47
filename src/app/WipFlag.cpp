#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "app/DideveRid.h"
#include "model/QuiltManager.h"
#include "mrlib/filesystem.h"

namespace {

// A quilt file starts with its magic, then the name and the description, each
// after a 16-bit little-endian length, then the extended information whose
// byte 10 is the work-in-progress flag.
const size_t kMagicLength = QuiltManager::MagicSize;
const size_t kFlagInExtendedInfo = 10;

// Reads exactly `length` bytes at `offset`.
bool ReadAt(int fd, off_t offset, void* buffer, size_t length) {
  return pread(fd, buffer, length, offset) == static_cast<ssize_t>(length);
}

bool ReadLength(int fd, off_t offset, size_t& length) {
  unsigned char bytes[2];
  if (!ReadAt(fd, offset, bytes, 2)) return false;
  length = bytes[0] | (bytes[1] << 8);
  return true;
}

}  // namespace

// Only the one flag byte is written, in place: a failure can change at most
// that byte, and the quilt is never removed or rewritten.
void DideveRid::WriteWIP(std::string filename, char c) {
  printf("APP::ClearWIP(%s)", filename.c_str());
  if (mrlib::filesystem::exists(filename))
    printf(" file size: %ld", mrlib::filesystem::file_size(filename));
  printf("\n");

  const int fd = open(filename.c_str(), O_RDWR);
  if (fd < 0) {
    printf("\n***APP Could not open file: %s\n", filename.c_str());
    return;
  }
  char magic[kMagicLength];
  size_t namelength = 0, descriptionlength = 0;
  char flag = 0;
  bool quilt = ReadAt(fd, 0, magic, kMagicLength) &&
               memcmp(magic, QuiltManager::Magic, kMagicLength) == 0 &&
               ReadLength(fd, kMagicLength, namelength) &&
               ReadLength(fd, kMagicLength + 2 + namelength, descriptionlength);
  const off_t flagoffset =
      kMagicLength + 2 + namelength + 2 + descriptionlength + kFlagInExtendedInfo;
  quilt = quilt && ReadAt(fd, flagoffset, &flag, 1);
  if (!quilt) {
    printf("APP::WriteWIP() '%s' is not a quilt file, left unchanged\n", filename.c_str());
    close(fd);
    return;
  }
  printf("WIP FLAG: %c \n", flag);
  const bool written = pwrite(fd, &c, 1, flagoffset) == 1;
  if (close(fd) != 0 || !written)
    printf("APP::WriteWIP() Could not write the flag of '%s'\n", filename.c_str());
}

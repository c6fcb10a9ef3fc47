#include "mrlib/TarListing.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr size_t kBlock = 512;
// Long names and pax records are held in memory; anything larger than this
// is no name a library or update holds.
constexpr uint64_t kMaxMetaSize = 1 << 20;

struct GzClose {
  void operator()(gzFile file) const { gzclose(file); }
};
using GzReader = std::unique_ptr<gzFile_s, GzClose>;

std::string Field(const char* header, size_t offset, size_t length) {
  return std::string(header + offset, strnlen(header + offset, length));
}

// Numbers are octal text, or base-256 when the first byte has its top bit
// set (GNU, for sizes of 8 GiB and more). False for a field that is neither
// or does not fit.
bool Number(const char* header, size_t offset, size_t length, uint64_t* value) {
  const auto* field = reinterpret_cast<const unsigned char*>(header + offset);
  *value = 0;
  if (field[0] & 0x80) {
    if (field[0] != 0x80) return false;  // negative or far beyond any file
    for (size_t i = 1; i < length; ++i) {
      if (*value >> 55) return false;
      *value = *value << 8 | field[i];
    }
    return true;
  }
  size_t i = 0;
  while (i < length && field[i] == ' ') ++i;
  for (; i < length && field[i] >= '0' && field[i] <= '7'; ++i) *value = *value << 3 | (field[i] - '0');
  return i == length || field[i] == ' ' || field[i] == '\0';
}

bool ChecksumHolds(const char* header) {
  uint64_t stored;
  if (!Number(header, 148, 8, &stored)) return false;
  uint64_t sum = 0;
  for (size_t i = 0; i < kBlock; ++i)
    sum += (i >= 148 && i < 156) ? ' ' : static_cast<unsigned char>(header[i]);
  return sum == stored;
}

bool ReadFully(gzFile file, char* into, size_t size) {
  while (size > 0) {
    const int got = gzread(file, into, static_cast<unsigned>(std::min<size_t>(size, 1 << 16)));
    if (got <= 0) return false;
    into += got;
    size -= got;
  }
  return true;
}

// The content of a member together with the padding to the next header.
bool Skip(gzFile file, uint64_t size) {
  char buffer[1 << 14];
  uint64_t left = (size + kBlock - 1) / kBlock * kBlock;
  while (left > 0) {
    const size_t now = std::min<uint64_t>(left, sizeof buffer);
    if (!ReadFully(file, buffer, now)) return false;
    left -= now;
  }
  return true;
}

bool ReadContent(gzFile file, uint64_t size, std::string* content) {
  if (size > kMaxMetaSize) return false;
  content->resize((size + kBlock - 1) / kBlock * kBlock);
  if (!ReadFully(file, &(*content)[0], content->size())) return false;
  content->resize(size);
  return true;
}

// A GNU long name or link: the text up to its first NUL.
std::string LongText(const std::string& content) { return content.substr(0, content.find('\0')); }

// Pax records, "LENGTH KEY=VALUE\n" each; only path and linkpath concern the
// listing. False for a record whose length does not fit.
bool PaxRecords(const std::string& content, std::string* path, std::string* linkpath) {
  size_t at = 0;
  while (at < content.size()) {
    size_t length = 0;
    size_t digits = at;
    while (digits < content.size() && content[digits] >= '0' && content[digits] <= '9' && length <= content.size())
      length = length * 10 + (content[digits++] - '0');
    if (digits == at || digits >= content.size() || content[digits] != ' ' || length > content.size() - at ||
        length < digits - at + 2 || content[at + length - 1] != '\n')
      return false;
    const std::string record = content.substr(digits + 1, at + length - 1 - (digits + 1));
    const size_t equals = record.find('=');
    if (equals == std::string::npos) return false;
    const std::string key = record.substr(0, equals);
    if (key == "path") *path = record.substr(equals + 1);
    if (key == "linkpath") *linkpath = record.substr(equals + 1);
    at += length;
  }
  return true;
}

bool Damaged(const std::string& archive, const char* why) {
  printf("ListTar() %s: %s\n", archive.c_str(), why);
  return false;
}

}  // namespace

namespace mrlib {

bool ListTar(const std::string& archive, std::vector<TarMember>* members) {
  members->clear();
  GzReader file(gzopen(archive.c_str(), "rb"));
  if (!file) return Damaged(archive, "cannot be opened");
  std::string longname, longlink;  // for the member that follows
  char header[kBlock];
  for (;;) {
    const int got = gzread(file.get(), header, kBlock);
    if (got == 0) return true;  // ends without its closing blocks, as tar allows
    if (got != static_cast<int>(kBlock)) return Damaged(archive, "cut short in a header");
    if (std::all_of(header, header + kBlock, [](char c) { return c == '\0'; })) return true;
    if (!ChecksumHolds(header)) return Damaged(archive, "a header's checksum fails");
    uint64_t size;
    if (!Number(header, 124, 12, &size)) return Damaged(archive, "a size is no number");
    const char type = header[156];
    if (type == 'L' || type == 'K' || type == 'x' || type == 'g') {
      std::string content;
      if (!ReadContent(file.get(), size, &content)) return Damaged(archive, "a long name or record does not fit");
      if (type == 'L') longname = LongText(content);
      if (type == 'K') longlink = LongText(content);
      if (type == 'x' && !PaxRecords(content, &longname, &longlink))
        return Damaged(archive, "a pax record does not fit");
      continue;
    }
    TarMember member;
    const bool posix = std::memcmp(header + 257, "ustar\0", 6) == 0;
    const std::string prefix = posix ? Field(header, 345, 155) : "";
    member.name = !longname.empty() ? longname : (prefix.empty() ? "" : prefix + "/") + Field(header, 0, 100);
    member.link = !longlink.empty() ? longlink : Field(header, 157, 100);
    member.type = type;
    longname.clear();
    longlink.clear();
    members->push_back(member);
    // Links, devices and folders carry no content, whatever their size
    // field says.
    const bool content = type < '1' || type > '6';
    if (content && !Skip(file.get(), size)) return Damaged(archive, "cut short in a member");
  }
}

}  // namespace mrlib

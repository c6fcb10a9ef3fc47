/*
 * StreamReader reads little-endian numbers and texts from an istream while counting the bytes that
 * remain. A read longer than that count fails and sets failbit without touching the stream.
 * binarywrite produces the same layouts: fixed-width little-endian numbers and texts as a 32-bit
 * length followed by raw bytes.
 */
#include "model/BinaryStream.h"

#include <iostream>

namespace {

template <class T>
void ToLittleEndian(std::ostream& out, T value) {
  // The unsigned type is picked by size: 8 bytes give uint64_t, 4 give uint32_t, anything else
  // uint16_t. memcpy keeps a float's bit pattern. Example: 0x01020304 is written as bytes 04 03 02
  // 01.
  typedef typename std::conditional<sizeof(T) == 8, uint64_t,
          typename std::conditional<sizeof(T) == 4, uint32_t, uint16_t>::type>::type Bits;
  Bits bits;
  std::memcpy(&bits, &value, sizeof bits);
  char bytes[sizeof(T)];
  for (unsigned i = 0; i < sizeof(T); i++) bytes[i] = char((bits >> (8 * i)) & 0xff);
  out.write(bytes, sizeof bytes);
}

}  // namespace

StreamReader::StreamReader(std::istream& in) : in(in), remaining(0) {
  // The remaining byte count is found by seeking to the end and back. On a stream that cannot
  // seek, it stays 0, so every read of one byte or more fails.
  std::streampos start = in.tellg();
  if (start == std::streampos(-1)) return;
  in.seekg(0, std::ios::end);
  std::streampos end = in.tellg();
  in.seekg(start);
  if (end != std::streampos(-1) && end > start) remaining = uint64_t(end - start);
}

bool StreamReader::ReadRaw(void* data, uint64_t length) {
  if (!in.good() || length > remaining) {
    in.setstate(std::ios::failbit);
    return false;
  }
  in.read(static_cast<char*>(data), std::streamsize(length));
  // After a short read, remaining is left unchanged and false is returned.
  if (uint64_t(in.gcount()) != length) return false;
  remaining -= length;
  return true;
}

template <class T>
bool StreamReader::ReadLittleEndian(T& value) {
  unsigned char bytes[sizeof(T)];
  if (!ReadRaw(bytes, sizeof bytes)) return false;
  value = binaryread::FromLittleEndian<T>(bytes);
  return true;
}

bool StreamReader::ReadU32(uint32_t& value) { return ReadLittleEndian(value); }
bool StreamReader::ReadI32(int32_t& value) { return ReadLittleEndian(value); }
bool StreamReader::ReadI16(int16_t& value) { return ReadLittleEndian(value); }
bool StreamReader::ReadF32(float& value) { return ReadLittleEndian(value); }
bool StreamReader::ReadF64(double& value) { return ReadLittleEndian(value); }

bool StreamReader::ReadText(uint64_t length, std::string& text) {
  // A length Fits rejects fails before any buffer is allocated.
  if (!Fits(length)) {
    in.setstate(std::ios::failbit);
    return false;
  }
  std::string bytes(size_t(length), '\0');
  if (length && !ReadRaw(&bytes[0], length)) return false;
  // The text stops at the first NUL, but every byte is consumed. Example: "ab\0cd" read with
  // length 5 gives "ab".
  text = bytes.substr(0, bytes.find('\0'));
  return true;
}

StreamReader::SizedText StreamReader::ReadSizedText(uint32_t maxlength, std::string& text,
                                                    uint32_t& length) {
  if (!ReadU32(length)) return NoLength;
  // TooLong leaves the text unread and the stream not failed. Example: maxlength 64 and a stored
  // length of 100 return TooLong with 100 bytes still ahead.
  if (length > maxlength) return TooLong;
  return ReadText(length, text) ? TextRead : TextMissing;
}

// As many reads of one number each would: those that fit in what remains
// are read, and a stream that was bad or ran out is left failed.
uint32_t StreamReader::ReadNumbers(unsigned char* bytes, uint32_t count) {
  if (!in.good()) {
    in.setstate(std::ios::failbit);
    return 0;
  }
  // Example: 10 bytes remaining and count 3 give fitting 2, so 8 bytes are read, failbit is set,
  // and 2 is returned.
  const uint64_t fitting = std::min<uint64_t>(count, remaining / 4);
  in.read(reinterpret_cast<char*>(bytes), std::streamsize(fitting * 4));
  const uint64_t got = uint64_t(in.gcount());
  remaining -= got;
  if (fitting < count) in.setstate(std::ios::failbit);
  // A partial number read from a short stream is counted out of remaining but not returned.
  return uint32_t(got / 4);
}

void StreamReader::LogPointFailure(const char* prefix, bool onx, uint32_t i, uint32_t n) {
  std::cout << prefix << "Error reading " << (onx ? "X" : "Y") << " on " << i << " out of " << n << "\n";
}

// The data is read and thrown away in 1024-byte pieces; on failure the earlier pieces stay
// consumed.
bool StreamReader::Skip(uint64_t length) {
  char piece[1024];
  while (length > 0) {
    uint64_t n = length < sizeof piece ? length : sizeof piece;
    if (!ReadRaw(piece, n)) return false;
    length -= n;
  }
  return true;
}

namespace binarywrite {

void U32(std::ostream& out, uint32_t value) { ToLittleEndian(out, value); }
void I32(std::ostream& out, int32_t value) { ToLittleEndian(out, value); }
void I16(std::ostream& out, int16_t value) { ToLittleEndian(out, value); }
void F32(std::ostream& out, float value) { ToLittleEndian(out, value); }
void F64(std::ostream& out, double value) { ToLittleEndian(out, value); }
void Bytes(std::ostream& out, const std::string& bytes) { out.write(bytes.data(), bytes.size()); }

void Text(std::ostream& out, const std::string& bytes) {
  // The length goes through a 32-bit cast, so text longer than that range gets a wrapped length.
  U32(out, uint32_t(bytes.size()));
  Bytes(out, bytes);
}

// Prints the message and returns true when the stream is no longer good.
bool Failed(std::ostream& out, const char* message) {
  if (out.good()) return false;
  std::cout << message;
  return true;
}

}  // namespace binarywrite

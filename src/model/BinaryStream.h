#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <type_traits>

namespace binaryread {
template <class T>
T FromLittleEndian(const unsigned char* bytes) {
  typedef typename std::conditional<sizeof(T) == 8, uint64_t,
          typename std::conditional<sizeof(T) == 4, uint32_t, uint16_t>::type>::type Bits;
  Bits bits = 0;
  for (unsigned i = 0; i < sizeof(T); i++) bits |= Bits(bytes[i]) << (8 * i);
  T value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
}  // namespace binaryread

// Little-endian fields of the stored formats. Files arrive from other
// machines, so every read is checked against the bytes that remain before
// anything is read or allocated.
class StreamReader {
 public:
  explicit StreamReader(std::istream& in);

  bool ReadU32(uint32_t& value);
  bool ReadI32(int32_t& value);
  bool ReadI16(int16_t& value);
  bool ReadF32(float& value);
  bool ReadF64(double& value);
  // Reads `length` bytes; the text is what stands before the first zero byte.
  bool ReadText(uint64_t length, std::string& text);
  bool Skip(uint64_t length);
  // n point records, x then y, each handed to `use(i, x, y)` in turn. A
  // pattern holds thousands, so they are read a block at a time rather than
  // a number at a time; a failure is logged after `prefix` as
  // "Error reading X on i out of n" (or Y) once the records before it were
  // used, as if each had been read in its turn.
  template <class Use>
  bool ReadPointRecords(uint32_t n, const char* prefix, Use use);

  // A 32-bit byte count (left in `length`), then the text; counts above
  // `maxlength` are refused before anything is read.
  enum SizedText { TextRead, NoLength, TooLong, TextMissing };
  SizedText ReadSizedText(uint32_t maxlength, std::string& text, uint32_t& length);

  bool Fits(uint64_t length) const { return length <= remaining; }
  // False once a read failed or the stream ran out.
  bool Good() const { return in.good(); }

 private:
  bool ReadRaw(void* data, uint64_t length);
  // Reads up to `count` 4-byte numbers; returns how many arrived whole.
  uint32_t ReadNumbers(unsigned char* bytes, uint32_t count);
  static void LogPointFailure(const char* prefix, bool onx, uint32_t i, uint32_t n);
  template <class T>
  bool ReadLittleEndian(T& value);

  std::istream& in;
  uint64_t remaining;
};

template <class Use>
bool StreamReader::ReadPointRecords(uint32_t n, const char* prefix, Use use) {
  const uint32_t kBlockRecords = 1024;
  unsigned char block[kBlockRecords * 8];
  for (uint32_t first = 0; first < n; first += kBlockRecords) {
    const uint32_t count = std::min(kBlockRecords, n - first);
    const uint32_t numbers = ReadNumbers(block, count * 2);
    for (uint32_t k = 0; k < count; ++k) {
      if (2 * k + 2 > numbers) {
        LogPointFailure(prefix, 2 * k == numbers, first + k, n);
        return false;
      }
      use(first + k, binaryread::FromLittleEndian<float>(block + 8 * k),
          binaryread::FromLittleEndian<float>(block + 8 * k + 4));
    }
  }
  return true;
}

namespace binarywrite {
void U32(std::ostream& out, uint32_t value);
void I32(std::ostream& out, int32_t value);
void I16(std::ostream& out, int16_t value);
void F32(std::ostream& out, float value);
void F64(std::ostream& out, double value);
void Bytes(std::ostream& out, const std::string& bytes);
// A 32-bit byte count followed by the bytes.
void Text(std::ostream& out, const std::string& bytes);
// Writers check the stream after each section and stop at the first failure:
// true, with `message` logged, once a write to `out` has failed.
bool Failed(std::ostream& out, const char* message);
}  // namespace binarywrite

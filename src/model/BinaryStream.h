#pragma once
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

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
  // Record i of n point records: x then y; a failure is logged after
  // `prefix` as "Error reading X on i out of n" (or Y).
  bool ReadPointRecord(float& x, float& y, const char* prefix, uint32_t i, uint32_t n);

  // A 32-bit byte count (left in `length`), then the text; counts above
  // `maxlength` are refused before anything is read.
  enum SizedText { TextRead, NoLength, TooLong, TextMissing };
  SizedText ReadSizedText(uint32_t maxlength, std::string& text, uint32_t& length);

  bool Fits(uint64_t length) const { return length <= remaining; }
  // False once a read failed or the stream ran out.
  bool Good() const { return in.good(); }

 private:
  bool ReadRaw(void* data, uint64_t length);
  template <class T>
  bool ReadLittleEndian(T& value);

  std::istream& in;
  uint64_t remaining;
};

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

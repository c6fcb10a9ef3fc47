#ifndef TESTS_ENTITIES_BITPRINT_H
#define TESTS_ENTITIES_BITPRINT_H

#include <cstdint>
#include <cstring>

#include "entities/Point.h"

// A fingerprint of exact bits, words folded in one byte at a time (FNV-1a):
// any change of a long result, down to its last bit, shows in one number.
class BitPrint {
public:
  uint64_t value = 14695981039346656037ull;

  BitPrint& Add(uint32_t word) {
    for (int k = 0; k < 4; ++k) value = (value ^ ((word >> (8 * k)) & 0xff)) * 1099511628211ull;
    return *this;
  }
  BitPrint& Add(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return Add(bits);
  }
  BitPrint& Add(const entities::Point& p) { return Add(p.x).Add(p.y); }
};

#endif

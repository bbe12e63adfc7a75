// The routines the compiler calls on its own: block moves and fills, and
// 64-bit division, which a 386 has no instruction for.
#include <stddef.h>
#include <stdint.h>

extern "C" {

// Copies upwards from the first byte; memmove depends on that order.
void* memcpy(void* destination, const void* source, size_t count) {
  auto* to = static_cast<uint8_t*>(destination);
  auto* from = static_cast<const uint8_t*>(source);
  while (count--) *to++ = *from++;
  return destination;
}

void* memmove(void* destination, const void* source, size_t count) {
  auto* to = static_cast<uint8_t*>(destination);
  auto* from = static_cast<const uint8_t*>(source);
  // With the destination below the source, an upward copy reads each byte before overwriting it.
  // Above it, the copy must run down from the last byte: moving three bytes up by one takes
  // from[2], from[1], then from[0].
  if (to <= from) return memcpy(destination, source, count);
  while (count--) to[count] = from[count];
  return destination;
}

void* memset(void* destination, int value, size_t count) {
  auto* to = static_cast<uint8_t*>(destination);
  while (count--) *to++ = static_cast<uint8_t>(value);
  return destination;
}

// Bytes compare as unsigned, so 80h ranks above 7Fh; a count of 0 gives 0.
int memcmp(const void* left, const void* right, size_t count) {
  auto* a = static_cast<const uint8_t*>(left);
  auto* b = static_cast<const uint8_t*>(right);
  for (; count; --count, ++a, ++b)
    if (*a != *b) return *a < *b ? -1 : 1;
  return 0;
}

// Shift-and-subtract division; the remainder is left in `remainder`.
static uint64_t DivideUnsigned(uint64_t dividend, uint64_t divisor, uint64_t& remainder) {
  uint64_t quotient = 0;
  remainder = 0;
  // Brings down one dividend bit at a time, as in long division. For 7 / 2 the remainder goes 1,
  // then 3 less 2, then 3 less 2 again, giving quotient 3 and remainder 1. A divisor of 0 does not
  // trap: the quotient comes out as all ones.
  for (int bit = 63; bit >= 0; --bit) {
    remainder = (remainder << 1) | ((dividend >> bit) & 1);
    if (remainder >= divisor) {
      remainder -= divisor;
      quotient |= uint64_t{1} << bit;
    }
  }
  return quotient;
}

static uint64_t Magnitude(int64_t value) {
  // Subtracting as unsigned gives the lowest int64_t its magnitude of 2^63, which a signed
  // negation could not hold.
  return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

uint64_t __udivdi3(uint64_t dividend, uint64_t divisor) {
  uint64_t remainder;
  return DivideUnsigned(dividend, divisor, remainder);
}

uint64_t __umoddi3(uint64_t dividend, uint64_t divisor) {
  uint64_t remainder;
  DivideUnsigned(dividend, divisor, remainder);
  return remainder;
}

int64_t __divdi3(int64_t dividend, int64_t divisor) {
  uint64_t remainder;
  uint64_t quotient = DivideUnsigned(Magnitude(dividend), Magnitude(divisor), remainder);
  // Dividing magnitudes rounds toward zero, as C++ requires: -7 / 2 is -3.
  return (dividend < 0) != (divisor < 0) ? -static_cast<int64_t>(quotient)
                                         : static_cast<int64_t>(quotient);
}

int64_t __moddi3(int64_t dividend, int64_t divisor) {
  uint64_t remainder;
  DivideUnsigned(Magnitude(dividend), Magnitude(divisor), remainder);
  // The remainder takes the dividend's sign alone: -7 % 2 is -1, and 7 % -2 is 1.
  return dividend < 0 ? -static_cast<int64_t>(remainder) : static_cast<int64_t>(remainder);
}
}

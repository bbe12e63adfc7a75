// Single accesses (a byte or a word) to memory at segment:offset, through FS.
#pragma once
#include <stdint.h>

namespace dos {

template <typename Value = uint8_t>
inline Value PeekFar(uint16_t segment, uint16_t offset) {
  Value value;
  asm volatile("movw %1, %%fs\n\tmov %%fs:(%2), %0"
               : "=q"(value)
               : "r"(segment), "r"(static_cast<uint32_t>(offset))
               : "memory");
  return value;
}

template <typename Value = uint8_t>
inline void PokeFar(uint16_t segment, uint16_t offset, Value value) {
  asm volatile("movw %0, %%fs\n\tmov %2, %%fs:(%1)"
               :
               : "r"(segment), "r"(static_cast<uint32_t>(offset)), "q"(value)
               : "memory");
}

}  // namespace dos

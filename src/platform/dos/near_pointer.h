// Program data lies in the data segment, so a pointer's low 16 bits are its
// offset there.
#pragma once
#include <stdint.h>

namespace dos {

inline uint16_t NearOffset(const void* pointer) {
  return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(pointer));
}

}  // namespace dos

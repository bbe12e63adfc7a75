// The ring arithmetic of the serial driver: indices 0 to size - 1, empty
// when head equals tail, full one short of it.
#pragma once
#include <stdint.h>

#include "platform/far_memory.h"

inline uint16_t RingNext(uint16_t index, uint16_t size) {
  return static_cast<uint16_t>(index + 1 >= size ? 0 : index + 1);
}

inline uint16_t RingCount(uint16_t head, uint16_t tail, uint16_t size) {
  return static_cast<uint16_t>(head >= tail ? head - tail : size - tail + head);
}

inline FarPointer RingSlot(FarPointer storage, uint16_t index) {
  return FarPointer{storage.segment, static_cast<uint16_t>(storage.offset + index)};
}

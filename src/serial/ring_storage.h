// Ring storage in DOS memory blocks, outside the program's data.
#pragma once
#include <stdint.h>

#include "platform/far_memory.h"

FarPointer AllocateRing(uint16_t bytes);
void ReleaseRing(FarPointer& ring);
// The largest ring DOS could give now, in bytes.
uint32_t LargestRingRoom();

// DOS memory blocks for the large working buffers.
#pragma once
#include <stdint.h>

#include "platform/far_memory.h"

// The DOS code of the latest allocation or release, 0 for success.
uint8_t MemoryLastError();

// A block of `byteCount` bytes (0 to 65535) filled with `fill`, or the null
// pointer when DOS refuses; sets MemoryLastError.
FarPointer AllocateFilledBlock(int32_t byteCount, uint8_t fill);

// Frees the block, sets MemoryLastError (9 for the null pointer) and clears
// the pointer.
void ReleaseBlock(FarPointer& block);

// DOS memory blocks for the large working buffers.
#pragma once
#include <stdint.h>

#include "platform/dos_result.h"
#include "platform/far_memory.h"

// A block of `byteCount` bytes (0 to 65535) in `block`, its bytes as DOS
// gives them, or the null pointer there when DOS refuses.
DosResult AllocateBlock(int32_t byteCount, FarPointer& block);
// The same block filled with `fill`.
DosResult AllocateFilledBlock(int32_t byteCount, uint8_t fill, FarPointer& block);

// Frees the block and clears the pointer; InvalidBlockAddress for the null
// pointer.
DosResult ReleaseBlock(FarPointer& block);

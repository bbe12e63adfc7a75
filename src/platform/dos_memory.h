// DOS memory blocks, in 16-byte paragraphs.
#pragma once
#include <stdint.h>

#include "platform/dos_result.h"

// The DOS allocate-memory service. On success `segment` is the new block
// and `size` the paragraphs asked for. On failure (MemoryBlocksDestroyed,
// InsufficientMemory) `segment` is left unchanged; `size` is the largest
// free block on InsufficientMemory, else 0.
DosResult DosAllocate(uint16_t paragraphs, uint16_t& size, uint16_t& segment);

// The DOS free-memory service: Success, MemoryBlocksDestroyed or
// InvalidBlockAddress.
DosResult DosRelease(uint16_t segment);

// DOS memory blocks, in 16-byte paragraphs.
#pragma once
#include <stdint.h>

// The DOS allocate-memory service. On success returns 0 with `segment` the
// new block and `size` the paragraphs asked for. On failure returns the DOS
// code (7 memory control blocks destroyed, 8 insufficient memory) and leaves
// `segment` unchanged; `size` is the largest free block on code 8, else 0.
uint16_t DosAllocate(uint16_t paragraphs, uint16_t& size, uint16_t& segment);

// The DOS free-memory service: 0, or 7 or 9 (memory block address invalid).
uint16_t DosRelease(uint16_t segment);

// Ring storage from the program's own heap: a pool in the program's data,
// which the interrupt service reaches by far pointers as it reaches rings
// that an opener supplies.
#pragma once
#include <stdint.h>

#include "platform/far_memory.h"

// Room for the caller's two 4096-byte rings at once.
constexpr uint16_t RingHeapBytes = 8192;

// The start-up step's: the whole heap free.
void ResetRingHeap();
// `bytes` of the heap (first fit), or the null pointer when no free block
// is that large.
FarPointer AllocateRing(uint16_t bytes);
// Gives a ring of the heap back; `ring` becomes null.
void ReleaseRing(FarPointer& ring);
// The largest free block of the heap, in bytes.
uint16_t LargestRingRoom();

// The rings live in the program's own heap, inside the memory DOS gives
// the program when it loads it, so a port opens however little DOS memory
// is left; the DOS memory blocks stay for the scan's buffers.
#include "serial/ring_storage.h"

#include "serial/port_records.h"

namespace {

// A block in use: its place in the heap and its size.
struct Block {
  uint16_t start;
  uint16_t bytes;
};

// Every open port's two rings.
constexpr uint8_t BlockCountMax = 2 * PortCountMax;

alignas(16) uint8_t heap[RingHeapBytes];
Block used[BlockCountMax];  // in the order of their places
uint8_t usedCount;

FarPointer HeapStart() { return FarAddressOf(heap, RingHeapBytes); }

// The free gap before used[index] (before the heap's end for usedCount).
Block GapBefore(uint8_t index) {
  uint16_t start = index == 0 ? 0 : static_cast<uint16_t>(used[index - 1].start + used[index - 1].bytes);
  uint16_t end = index < usedCount ? used[index].start : RingHeapBytes;
  return Block{start, static_cast<uint16_t>(end - start)};
}

}  // namespace

void ResetRingHeap() { usedCount = 0; }

FarPointer AllocateRing(uint16_t bytes) {
  if (usedCount == BlockCountMax) return NullFarPointer();
  for (uint8_t index = 0; index <= usedCount; ++index) {
    Block gap = GapBefore(index);
    if (gap.bytes < bytes) continue;
    for (uint8_t later = usedCount; later > index; --later) used[later] = used[later - 1];
    used[index] = Block{gap.start, bytes};
    ++usedCount;
    FarPointer start = HeapStart();
    return FarPointer{start.segment, static_cast<uint16_t>(start.offset + gap.start)};
  }
  return NullFarPointer();
}

void ReleaseRing(FarPointer& ring) {
  uint16_t start = static_cast<uint16_t>(ring.offset - HeapStart().offset);
  for (uint8_t index = 0; index < usedCount; ++index) {
    if (used[index].start != start) continue;
    --usedCount;
    for (uint8_t later = index; later < usedCount; ++later) used[later] = used[later + 1];
    break;
  }
  ring = NullFarPointer();
}

uint16_t LargestRingRoom() {
  uint16_t largest = 0;
  for (uint8_t index = 0; index <= usedCount; ++index) {
    Block gap = GapBefore(index);
    if (gap.bytes > largest) largest = gap.bytes;
  }
  return largest;
}

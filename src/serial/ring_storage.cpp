// The rings live in DOS memory blocks: the program's data segment has no
// room to spare, and the interrupt service reaches them by far pointers.
#include "serial/ring_storage.h"

#include "platform/dos_memory.h"

namespace {
uint16_t Paragraphs(uint16_t bytes) { return static_cast<uint16_t>((bytes + 15u) / 16u); }
}  // namespace

FarPointer AllocateRing(uint16_t bytes) {
  uint16_t size = 0;
  uint16_t segment = 0;
  if (DosAllocate(Paragraphs(bytes), size, segment) != 0) return NullFarPointer();
  return FarPointer{segment, 0};
}

void ReleaseRing(FarPointer& ring) {
  DosRelease(ring.segment);
  ring = NullFarPointer();
}

uint32_t LargestRingRoom() {
  // Asking for all of memory fails and tells the largest free block.
  uint16_t size = 0;
  uint16_t segment = 0;
  uint16_t code = DosAllocate(0xFFFF, size, segment);
  if (code == 0) {
    DosRelease(segment);
    return 0xFFFF0u;
  }
  return static_cast<uint32_t>(size) * 16u;
}

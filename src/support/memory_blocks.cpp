// DOS memory blocks for the large working buffers, in whole paragraphs.
#include "support/memory_blocks.h"

#include "platform/dos_memory.h"

uint8_t MemoryLastError = 0;

FarPointer AllocateFilledBlock(int32_t byteCount, uint8_t fill) {
  uint16_t count = static_cast<uint16_t>(byteCount);
  uint16_t paragraphs = static_cast<uint16_t>(count / 16 + (count % 16 != 0 ? 1 : 0));
  uint16_t size;
  uint16_t segment = 0;
  MemoryLastError = static_cast<uint8_t>(DosAllocate(paragraphs, size, segment));
  if (MemoryLastError != 0) return NullFarPointer();
  FarPointer block{segment, 0};
  FarFill(block, fill, count);
  return block;
}

void ReleaseBlock(FarPointer& block) {
  if (IsNull(block)) {
    MemoryLastError = 9;
    return;
  }
  MemoryLastError = static_cast<uint8_t>(DosRelease(block.segment));
  block = NullFarPointer();
}

// DOS memory blocks for the large working buffers, in whole paragraphs.
#include "support/memory_blocks.h"

#include "platform/dos_memory.h"

namespace {
uint8_t LastError = 0;
}  // namespace

uint8_t MemoryLastError() { return LastError; }

FarPointer AllocateFilledBlock(int32_t byteCount, uint8_t fill) {
  uint16_t count = static_cast<uint16_t>(byteCount);
  uint16_t paragraphs = static_cast<uint16_t>(count / 16 + (count % 16 != 0 ? 1 : 0));
  uint16_t size;
  uint16_t segment = 0;
  LastError = static_cast<uint8_t>(DosAllocate(paragraphs, size, segment));
  if (LastError != 0) return NullFarPointer();
  FarPointer block{segment, 0};
  FarFill(block, fill, count);
  return block;
}

void ReleaseBlock(FarPointer& block) {
  if (IsNull(block)) {
    LastError = 9;
    return;
  }
  LastError = static_cast<uint8_t>(DosRelease(block.segment));
  block = NullFarPointer();
}

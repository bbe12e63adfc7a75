// DOS memory blocks for the large working buffers, in whole paragraphs.
#include "support/memory_blocks.h"

#include "platform/dos_memory.h"

DosResult AllocateBlock(int32_t byteCount, FarPointer& block) {
  uint16_t count = static_cast<uint16_t>(byteCount);
  // Rounds up to whole 16-byte paragraphs: 100 bytes give 6 and a remainder of 4, so 7.
  uint16_t paragraphs = static_cast<uint16_t>(count / 16 + (count % 16 != 0 ? 1 : 0));
  uint16_t size;
  uint16_t segment = 0;
  // Set before the request, so a failed allocation leaves a null block, which ReleaseBlock
  // refuses.
  block = NullFarPointer();
  DosResult result = DosAllocate(paragraphs, size, segment);
  if (!Failed(result)) block = FarPointer{segment, 0};
  return result;
}

DosResult AllocateFilledBlock(int32_t byteCount, uint8_t fill, FarPointer& block) {
  DosResult result = AllocateBlock(byteCount, block);
  if (!Failed(result)) FarFill(block, fill, static_cast<uint16_t>(byteCount));
  return result;
}

DosResult ReleaseBlock(FarPointer& block) {
  if (IsNull(block)) return DosResult::InvalidBlockAddress;
  DosResult result = DosRelease(block.segment);
  // Cleared even when the release fails, so a second call stops at the null check above.
  block = NullFarPointer();
  return result;
}

// Far memory through FS (and GS for far-to-far copies), which compiled code
// never uses; the interrupt entry routines save both.
#include "platform/far_memory.h"

#include "platform/dos/far_access.h"
#include "platform/dos/near_pointer.h"

// The object must lie in program data or on the stack, which share the segment in DS; the second
// argument is not used.
FarPointer FarAddressOf(void* object, uint16_t) {
  uint16_t data;
  asm("movw %%ds, %0" : "=r"(data));
  return FarPointer{data, dos::NearOffset(object)};
}

void FarFill(FarPointer destination, uint8_t value, uint16_t count) {
  // The sum is cut to 16 bits when passed on, so a run past offset FFFFh goes on at offset 0 of
  // the same segment.
  for (uint16_t i = 0; i < count; ++i)
    dos::PokeFar(destination.segment, destination.offset + i, value);
}

void FarCopyToNear(void* destination, FarPointer source, uint16_t count) {
  auto* to = static_cast<uint8_t*>(destination);
  // Bytes go in ascending order, so where the two areas overlap, the destination must not start
  // above the source.
  for (uint16_t i = 0; i < count; ++i) to[i] = dos::PeekFar(source.segment, source.offset + i);
}

void FarCopyFromNear(FarPointer destination, const void* source, uint16_t count) {
  auto* from = static_cast<const uint8_t*>(source);
  for (uint16_t i = 0; i < count; ++i)
    dos::PokeFar(destination.segment, destination.offset + i, from[i]);
}

uint8_t FarReadByte(FarPointer source) { return dos::PeekFar(source.segment, source.offset); }

void FarWriteByte(FarPointer destination, uint8_t value) {
  dos::PokeFar(destination.segment, destination.offset, value);
}

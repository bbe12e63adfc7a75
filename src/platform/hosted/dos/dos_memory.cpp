// DOS memory blocks on the hosted machine: the arena's blocks.
#include "platform/dos_memory.h"

#include "platform/hosted/dos/memory_arena.h"
#include "platform/hosted/pc/machine.h"

DosResult DosAllocate(uint16_t paragraphs, uint16_t& size, uint16_t& segment) {
  hosted::PlatformCall();
  return hosted::ArenaAllocate(paragraphs, size, segment);
}

DosResult DosRelease(uint16_t segment) {
  hosted::PlatformCall();
  return hosted::ArenaRelease(segment);
}

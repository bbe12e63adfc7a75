// The hosted DOS memory arena: paragraphs that behave like conventional
// memory (a chain of blocks, each preceded by its one-paragraph header,
// first fit, code 7 once a program has overwritten a header). Its size is
// KVSCAN_DOS_MEMORY_KB kilobytes (default 400).
#pragma once
#include <stdint.h>

#include "platform/dos_result.h"

#include "platform/far_memory.h"

namespace hosted {

// The first segment of the arena.
constexpr uint16_t ArenaBaseSegment = 0x1000;

// Starts the arena afresh with `kilobytes` of memory, every block free.
void ResetDosMemory(uint32_t kilobytes);

// Takes the arena's memory at its configured size (KVSCAN_DOS_MEMORY_KB),
// at start-up.
void StartDosMemory();

// The arena's `count` bytes (one for 0) at segment:offset, or nullptr when
// they are not all inside it or run past the end of the segment.
uint8_t* ArenaAddress(uint16_t segment, uint16_t offset, uint16_t count = 1);

// The DOS allocate-memory and free-memory services on the arena
// (platform/dos_memory.h), with the codes DOS gives.
DosResult ArenaAllocate(uint16_t paragraphs, uint16_t& size, uint16_t& segment);
DosResult ArenaRelease(uint16_t segment);

}  // namespace hosted

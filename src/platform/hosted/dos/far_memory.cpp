// Far pointers on the hosted platform address the DOS memory arena.
#include "platform/far_memory.h"

#include <string.h>

#include "platform/hosted/dos/memory_arena.h"
#include "platform/hosted/pc/idle.h"

void FarFill(FarPointer destination, uint8_t value, uint16_t count) {
  memset(hosted::FarBytes(destination, count), value, count);
}

// A program that reads its DOS memory (a received character taken from a
// serial ring, a block of index entries) is working, not waiting: its next
// keyboard polls start a fresh idle run, so characters typed ahead are
// taken at once instead of one run of polls per sleep.
void FarCopyToNear(void* destination, FarPointer source, uint16_t count) {
  hosted::NoteActivity();
  memcpy(destination, hosted::FarBytes(source, count), count);
}

void FarCopyFromNear(FarPointer destination, const void* source, uint16_t count) {
  memcpy(hosted::FarBytes(destination, count), source, count);
}

uint8_t FarReadByte(FarPointer source) {
  hosted::NoteActivity();
  return *hosted::FarBytes(source, 1);
}

void FarWriteByte(FarPointer destination, uint8_t value) { *hosted::FarBytes(destination, 1) = value; }

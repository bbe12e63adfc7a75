// Far pointers on the hosted platform address the DOS memory arena.
#include "platform/far_memory.h"

#include <stdlib.h>
#include <string.h>

#include "platform/hosted/dos_memory.h"

// A far access outside the arena is a fault of the program.
uint8_t* hosted::FarBytes(FarPointer pointer, uint16_t count) {
  uint8_t* first = hosted::ArenaAddress(pointer.segment, pointer.offset);
  uint8_t* last = count ? hosted::ArenaAddress(pointer.segment, static_cast<uint16_t>(pointer.offset + count - 1))
                        : first;
  if (!first || !last || last < first) abort();
  return first;
}

void FarFill(FarPointer destination, uint8_t value, uint16_t count) {
  memset(hosted::FarBytes(destination, count), value, count);
}

void FarCopyToNear(void* destination, FarPointer source, uint16_t count) {
  memcpy(destination, hosted::FarBytes(source, count), count);
}

void FarCopyFromNear(FarPointer destination, const void* source, uint16_t count) {
  memcpy(hosted::FarBytes(destination, count), source, count);
}

uint8_t FarReadByte(FarPointer source) { return *hosted::FarBytes(source, 1); }

void FarWriteByte(FarPointer destination, uint8_t value) { *hosted::FarBytes(destination, 1) = value; }

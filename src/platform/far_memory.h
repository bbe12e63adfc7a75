// Memory outside the program's own data: DOS memory blocks and ring storage
// are reached through segment:offset pointers.
#pragma once
#include <stdint.h>

struct FarPointer {
  uint16_t segment;
  uint16_t offset;
};

constexpr bool IsNull(FarPointer p) { return p.segment == 0 && p.offset == 0; }
constexpr FarPointer NullFarPointer() { return FarPointer{0, 0}; }

void FarFill(FarPointer destination, uint8_t value, uint16_t count);
void FarCopyToNear(void* destination, FarPointer source, uint16_t count);
void FarCopyFromNear(FarPointer destination, const void* source, uint16_t count);
uint8_t FarReadByte(FarPointer source);
void FarWriteByte(FarPointer destination, uint8_t value);

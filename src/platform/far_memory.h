// Memory reached through segment:offset pointers: DOS memory blocks, and
// the serial rings wherever their storage lies.
#pragma once
#include <stdint.h>

struct FarPointer {
  uint16_t segment;
  uint16_t offset;
};

constexpr bool IsNull(FarPointer p) { return p.segment == 0 && p.offset == 0; }
constexpr FarPointer NullFarPointer() { return FarPointer{0, 0}; }

// The far address of `count` bytes of the program's own data at `object`
// (its data segment and the object's offset there), so that code that
// reaches memory by far pointers reaches them too.
FarPointer FarAddressOf(void* object, uint16_t count);

void FarFill(FarPointer destination, uint8_t value, uint16_t count);
void FarCopyToNear(void* destination, FarPointer source, uint16_t count);
void FarCopyFromNear(FarPointer destination, const void* source, uint16_t count);
uint8_t FarReadByte(FarPointer source);
void FarWriteByte(FarPointer destination, uint8_t value);

// Far pointers on the virtual PC: segment:offset addresses of the DOS
// memory arena (from its base segment up) and of the runs of the
// program's own data that it asked a far address for (FarAddressOf), each
// at a segment of its own below the arena.
#pragma once
#include <stdint.h>

#include "platform/far_memory.h"

namespace hosted {

// The `count` bytes at `pointer`, one run in the arena or in one run of the
// program's data; a range that leaves it stops the process (abort), a
// fault of the program.
uint8_t* FarBytes(FarPointer pointer, uint16_t count);

}  // namespace hosted

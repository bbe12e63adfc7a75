// The Linux descriptor behind a DOS file handle, for hosted tools that lock
// records (DOS function 5Ch) through the sharing convention.
#pragma once
#include <stdint.h>

namespace hosted {

// -1 when `handle` is not open.
int HandleDescriptor(uint16_t handle);

// True while a handle that may write is open: a text is being written.
bool AnyFileOpenForWriting();

}  // namespace hosted

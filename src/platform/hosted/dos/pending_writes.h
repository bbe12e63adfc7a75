// The writes a handle holds back, made whole or not at all.
#pragma once
#include <sys/types.h>

#include "platform/dos_result.h"
#include "platform/hosted/dos/open_file.h"

namespace hosted {

// The file's size as its descriptor sees it; false with errno set.
bool FileSize(int fd, off_t& size);

// Writes the handle's appended text in one call: over the end the program
// found while the file has kept its size, otherwise at the file's end.
DosResult WriteAppended(OpenFile& file);

// Writes the handle's held small writes in one call.
DosResult WriteHeld(OpenFile& file);

}  // namespace hosted

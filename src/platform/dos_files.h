// DOS file handles. Every call returns its DosResult: Success when done,
// otherwise FileNotFound, PathNotFound, TooManyOpenFiles, AccessDenied
// (also a sharing or lock conflict), InvalidHandle, ...
// Names are NUL-terminated DOS names (drive letter, backslashes).
#pragma once
#include <stdint.h>

#include "platform/dos_result.h"

#include "platform/far_memory.h"

typedef uint16_t DosHandle;

// The open-mode byte: bits 0-2 access (0 read, 1 write, 2 read/write),
// bits 4-6 sharing (0x00 compatibility, 0x10 deny read/write, 0x20 deny
// write, 0x40 deny none).
DosResult DosOpenFile(const char* name, uint8_t openMode, DosHandle& handle);

// Creates a file with normal attributes, or cuts an existing one to length 0;
// opened for reading and writing.
DosResult DosCreateFile(const char* name, DosHandle& handle);

// Creates a file only when none of that name exists (80 when one does);
// opened for reading and writing.
DosResult DosCreateNewFile(const char* name, DosHandle& handle);

DosResult DosReadFile(DosHandle handle, void* buffer, uint16_t count, uint16_t& done);
DosResult DosReadFileFar(DosHandle handle, FarPointer buffer, uint16_t count, uint16_t& done);
DosResult DosWriteFile(DosHandle handle, const void* buffer, uint16_t count, uint16_t& done);

enum DosSeekOrigin : uint8_t { SeekFromStart = 0, SeekFromCurrent = 1, SeekFromEnd = 2 };

// Moves the file position; `position` receives the new position.
DosResult DosMoveFilePointer(DosHandle handle, DosSeekOrigin origin, int32_t distance,
                             uint32_t& position);

DosResult DosCloseFile(DosHandle handle);

// The writes to `handle` from its position on, until the close, append one
// text to the file: the program found there the end of the file's text when
// the file was `size` bytes long. DOS takes each write at once. On Linux,
// where a host may append to the same file without the sharing modes, the
// writes are gathered and written in one call at the close (or at a read or
// a move of the position): at the place found while the file keeps that
// size, otherwise at the file's end as it stands, after what was appended
// meanwhile. A refused write is then the close's result.
void DosAppendingText(DosHandle handle, uint32_t size);

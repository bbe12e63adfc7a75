// DOS directory search, current directory, version, date and time.
#pragma once
#include <stdint.h>

#include "platform/dos_result.h"

// Finds the first file matching `name` (NUL-terminated) whose attributes fit
// `attributeMask` (0x20 finds ordinary files only). On success `stamp` holds
// the packed DOS date in its high 16 bits and the packed time in its low 16.
DosResult DosFindFirst(const char* name, uint8_t attributeMask, uint32_t& stamp);

// The current drive, 0 for A:.
uint8_t DosCurrentDrive();

// The current directory of `drive` (0 = A:) without drive and leading
// backslash, as DOS function 47h gives it; `buffer` holds at least 64 bytes.
DosResult DosCurrentDirectory(uint8_t drive, char* buffer);

// The free space of `drive` (0 = the current drive, 1 = A:) in bytes, as
// DOS function 36h gives it: InvalidDrive for a drive that does not exist.
DosResult DosFreeSpace(uint8_t drive, uint32_t& bytes);

uint8_t DosMajorVersion();

void DosGetDate(uint16_t& year, uint8_t& month, uint8_t& day);
void DosGetTime(uint8_t& hours, uint8_t& minutes, uint8_t& seconds, uint8_t& hundredths);

// The DOS open-mode byte (access and sharing) that the next open of a record
// or text file uses. SetShareMode (share/shared_access.h) is its one writer.
#pragma once
#include <stdint.h>

extern uint8_t OpenMode;

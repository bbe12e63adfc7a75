// The pending I/O result of the text-file layer: the status of the last
// open, 0 for success. Taking it consumes it.
#pragma once
#include <stdint.h>

void SetIoResult(uint16_t result);
uint16_t TakeIoResult();

// I/O error texts and the I/O check.
#pragma once
#include <stdint.h>

#include "support/counted_string.h"

// Whether the latest check found a failure; false at start.
bool IoErrorPending();

// The code in decimal, ": " and the English text ("5: Access denied").
Text IoErrorText(uint16_t code);
void CheckIoResult(int16_t& code, Text& text);
bool IoFailed();
// On a failed last operation: the five-line report, a beep, exit code 1.
void IoCheckOrHalt(const Text& context);

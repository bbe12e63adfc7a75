// The program's process: its environment, its command tail and its end.
#pragma once
#include <stdint.h>

// Copies environment entry `index` (counted from 0, in the order the process
// received them, each "name=value") into `buffer`, cut to `capacity` bytes,
// and sets `length`. False when there is no such entry.
bool EnvironmentEntry(uint16_t index, char* buffer, uint16_t capacity, uint16_t& length);

// The command tail as DOS hands it over: the text after the program name,
// normally beginning with a space, at most 127 characters. `buffer` holds 127.
uint8_t CommandTail(char* buffer);

// Ends the process with the exit code. The program's exit chain has run.
[[noreturn]] void ProcessEnd(uint8_t exitCode);

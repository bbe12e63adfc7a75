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

// Tells the sysop why the run ends where they will see it when the local
// screen cannot show it. On DOS the screen is the console and nothing more
// is done; on Linux the line goes to standard error when the screen is no
// terminal, and to the system log when the door has no terminal at all.
void ReportEnd(const char* line, uint8_t length);

// Gives up everything on the stack and calls `end`, which ends the process
// and never returns, with the whole stack free: an end that must write a
// log can do so however deep the program was when it failed. On Linux the
// stack is large enough as it is, and `end` is simply called.
[[noreturn]] void EndOnEmptyStack(void (*end)());

// Ends the process with the exit code. The program's exit chain has run.
[[noreturn]] void ProcessEnd(uint8_t exitCode);

/*
 * Each function fetches the command tail afresh and scans it by its length.
 */
#include "command_tail.h"

#include "platform/process.h"

uint16_t CommandTailNumber(uint16_t absent) {
  char tail[127];
  const uint8_t length = CommandTail(tail);
  uint16_t number = 0;
  bool any = false;
  for (uint8_t i = 0; i < length; ++i) {
    if (tail[i] < '0' || tail[i] > '9') continue;
    // Wraps modulo 65536: "70000" gives 4464.
    number = static_cast<uint16_t>(number * 10 + (tail[i] - '0'));
    any = true;
  }
  return any ? number : absent;
}

const char* CommandTailText(char* buffer) {
  const uint8_t length = CommandTail(buffer);
  uint8_t first = 0;
  while (first < length && buffer[first] == ' ') ++first;
  // With only spaces, `first` equals `length`, so the result points at this terminator.
  buffer[length] = 0;
  return buffer + first;
}

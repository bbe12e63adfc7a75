// The keyboard of the virtual PC: a type-ahead buffer of BIOS key pairs
// (character code, scan code), filled from the console's input.
#pragma once
#include <stdint.h>

namespace hosted {

struct KeyPair {
  uint8_t character;  // 0 for a key without a character
  uint8_t scan;
};

// Adds a key at the end of the type-ahead buffer.
void TypeKey(KeyPair key);

// Tests: the key reaches the type-ahead buffer once the clock's monotonic
// time has reached `microseconds`.
void TypeKeyAt(uint64_t microseconds, KeyPair key);

// The scan code of the PC keyboard key that types an ASCII character (0
// when there is none).
uint8_t ScanCodeOf(uint8_t character);

// Tests: the console's input is never read; keys come only from TypeKey.
// The buffer is emptied.
void UseTypedKeysOnly();
int KeysWaiting();

}  // namespace hosted

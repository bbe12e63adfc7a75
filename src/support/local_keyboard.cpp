/*
 * Turns BIOS keystrokes into one-byte codes: a character passes unchanged, and a key that arrives
 * with character 0 is folded from its scan code.
 */
#include "support/local_keyboard.h"

#include "platform/bios_keyboard.h"
#include "platform/timing.h"

namespace {

// The key code of an extended key's scan code, or 0 when the key is dropped.
uint8_t ExtendedKeyCode(uint8_t scan) {
  if (scan == 15) return 143;
  bool folded = (scan >= 16 && scan <= 25) || (scan >= 30 && scan <= 38) || (scan >= 44 && scan <= 50) ||
                (scan >= 59 && scan <= 68) || (scan >= 71 && scan <= 73) || scan == 75 || scan == 77 ||
                (scan >= 79 && scan <= 127);
  // Alt-F2 has scan code 105, so it becomes 233.
  if (folded) return static_cast<uint8_t>(scan + 128);
  if (scan >= 128 && scan <= 140) return static_cast<uint8_t>(scan + 6);
  return 0;
}

}  // namespace

uint8_t ReadLocalKey() {
  while (!BiosKeyWaiting()) {
  }
  for (;;) {
    uint8_t character, scan;
    BiosReadKey(character, scan);
    if (character != 0) return character;
    // Code 0 marks a dropped key: the loop reads on, so no caller receives 0.
    uint8_t code = ExtendedKeyCode(scan);
    if (code != 0) return code;
  }
}

void PauseOrKey(int16_t milliseconds) {
  int16_t steps = static_cast<int16_t>(milliseconds / 100);
  for (int16_t step = 1; step < steps; ++step) {
    WaitMilliseconds(100);
    if (BiosKeyWaiting()) {
      // The key that ends the pause is used up here, so no later read returns it.
      ReadLocalKey();
      return;
    }
  }
}

void FlushLocalKeyboard() { DosFlushKeyboard(); }

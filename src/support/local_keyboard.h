// The local keyboard as one-byte key codes; keys without a character are
// folded into 128 to 255 (Alt-F2 is 233).
#pragma once
#include <stdint.h>

constexpr uint8_t AltF2Key = 233;

uint8_t ReadLocalKey();
void PauseOrKey(int16_t milliseconds);
void FlushLocalKeyboard();

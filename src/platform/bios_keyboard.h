// The BIOS keyboard service and the DOS flush of the type-ahead buffer.
#pragma once
#include <stdint.h>

// Interrupt 16h, AH = 01h: is a key waiting (it is not removed).
bool BiosKeyWaiting();

// Interrupt 16h, AH = 00h: waits for a key; `character` is 0 for a key
// without a character, whose scan code is in `scan`.
void BiosReadKey(uint8_t& character, uint8_t& scan);

// DOS function 0Ch with AL = 06h, DL = FFh: empties the type-ahead buffer,
// then makes a console read that does not wait (its result is dropped).
void DosFlushKeyboard();

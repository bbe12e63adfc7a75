// The video BIOS and text-mode video memory.
#pragma once
#include <stdint.h>

// Interrupt 10h, AH = 0Fh: the current video mode (AL).
uint8_t BiosVideoMode();

// Interrupt 10h, AX = 1C00h, CX = 0007h: AL as it comes back (1Ch on VGA).
uint8_t BiosVideoStateQuery();

// Interrupt 10h, AX = 1200h, BL = 32h: AL as it comes back (12h on EGA/VGA).
uint8_t BiosVideoAlternateSelect();

// Interrupt 10h, AH = 12h, BL = 10h, CX = FFFFh: CX as it comes back
// (changed on EGA/VGA).
uint16_t BiosVideoEgaInformation();

// One text cell (character, then attribute) of video memory at
// segment:offset. Writing a cell never moves the cursor.
void VideoWriteCell(uint16_t segment, uint16_t offset, uint8_t character, uint8_t attribute);
uint16_t VideoReadCell(uint16_t segment, uint16_t offset);  // character | attribute << 8

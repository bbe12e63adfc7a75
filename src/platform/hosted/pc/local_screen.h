// The local screen of the virtual PC: 80 x 25 text cells and a cursor, the
// layout of text video memory. Console output is a teletype on it; direct
// cell writes change cells without moving the cursor. Where the cells are
// shown (a terminal drawn with ncursesw, or nothing but the console's bytes
// on standard output) is decided when the screen is first used.
#pragma once
#include <functional>

#include "platform/hosted/pc/screen_cells.h"

namespace hosted {

// The visible screen; the first use starts the display.
ScreenState& LocalScreen();

// One byte of console output, as the BIOS teletype shows it.
void TeletypeWrite(uint8_t character);

// Stores one cell; the cursor stays where it is.
void WriteScreenCell(int column, int row, ScreenCell cell);

// Tests: console bytes go to `capture` instead of anywhere else, nothing is
// drawn, and the screen starts blank with the cursor at the top.
void CaptureConsole(std::function<void(uint8_t)> capture);

}  // namespace hosted

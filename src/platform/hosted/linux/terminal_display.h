// The local screen drawn on a terminal with ncursesw, and the terminal's
// keys. The terminal's normal screen is used (no alternate screen), so the
// last screen stays visible after the program ends, as on DOS.
#pragma once
#include "platform/hosted/pc/screen_cells.h"

namespace hosted {

// Takes over the console's terminal; false when ncursesw cannot.
bool StartTerminalDisplay();
bool TerminalDisplayActive();

// Draws the cells that differ from what the terminal shows, and the cursor.
void DrawChangedCells(const ScreenState& screen);
void RingTerminalBell();
// The terminal changed size: every cell of `screen` is drawn again.
void RedrawEverything(const ScreenState& screen);

// Puts the terminal's modes back as they were, the cursor at the screen's.
void EndTerminalDisplay(int cursorColumn, int cursorRow);

}  // namespace hosted

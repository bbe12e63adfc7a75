// ScreenKit: the screen-save kit of the local screen. Rows and columns count
// from 1.
#pragma once
#include <stdint.h>

// Start-up: the video memory segment and retrace setting that the direct
// screen writes detected.
void ScreenKitStart(uint16_t videoSegment, bool snowCheck);

// Saves every cell of the visible screen and the cursor into slot 1 to 20.
void ScreenKitSave(uint8_t slot);

// Puts the rectangle (firstColumn, firstRow)-(lastColumn, lastRow) of a saved
// slot back on the visible screen at (targetColumn, targetRow); the rest of
// the screen and the cursor stay as they are.
void ScreenKitRestoreArea(uint8_t slot, uint8_t firstColumn, uint8_t firstRow, uint8_t lastColumn,
                          uint8_t lastRow, uint8_t targetColumn, uint8_t targetRow);

uint8_t ScreenKitCursorColumn();
uint8_t ScreenKitCursorRow();

// The character shown at a cell of the visible screen.
uint8_t ScreenKitCharAt(uint8_t column, uint8_t row);

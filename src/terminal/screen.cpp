// The local screen kit's operations, over the platform's kit; the kit shares
// the video memory found by DetectVideo.
#include "terminal/screen.h"

#include "platform/screen_kit.h"
#include "support/screen_writes.h"

void StartScreenKit() { ScreenKitStart(ScreenWrites.VideoSegment, ScreenWrites.SnowCheck); }

void SaveScreen(uint8_t slot) { ScreenKitSave(slot); }

void RestoreScreenArea(uint8_t slot, uint8_t firstColumn, uint8_t firstRow, uint8_t lastColumn,
                       uint8_t lastRow, uint8_t targetColumn, uint8_t targetRow) {
  ScreenKitRestoreArea(slot, firstColumn, firstRow, lastColumn, lastRow, targetColumn, targetRow);
  ShowVisibleScreen();
}

uint8_t CursorColumn() { return ScreenKitCursorColumn(); }
uint8_t CursorRow() { return ScreenKitCursorRow(); }
char CharAtScreen(uint8_t column, uint8_t row) { return static_cast<char>(ScreenKitCharAt(column, row)); }

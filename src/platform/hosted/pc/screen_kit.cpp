// The screen-save kit on the hosted screen model: saved screens are copies
// of the model with its cursor.
#include "platform/screen_kit.h"

#include "platform/hosted/pc/local_screen.h"
#include "platform/hosted/pc/machine.h"

namespace {

constexpr uint8_t SlotCount = 20;
// Slot numbers index this directly, so element 0 stays unused. A slot that was never saved holds
// zeros, and restoring it writes cells with character 0 and attribute 0.
hosted::ScreenState slots[SlotCount + 1];

// The kit's coordinates count from 1, the model's cells from 0. Check here first, then subtract 1.
bool OnScreen(int column, int row) {
  return column >= 1 && column <= hosted::ScreenColumns && row >= 1 && row <= hosted::ScreenRows;
}

}  // namespace

void ScreenKitStart(uint16_t, bool) {
  hosted::PlatformCall();
  hosted::LocalScreen();
}

void ScreenKitSave(uint8_t slot) {
  hosted::PlatformCall();
  if (slot >= 1 && slot <= SlotCount) slots[slot] = hosted::LocalScreen();
}

void ScreenKitRestoreArea(uint8_t slot, uint8_t firstColumn, uint8_t firstRow, uint8_t lastColumn,
                          uint8_t lastRow, uint8_t targetColumn, uint8_t targetRow) {
  hosted::PlatformCall();
  if (slot < 1 || slot > SlotCount) return;
  // The int counters let a last row or column of 255 end the loop, where a uint8_t would wrap. A
  // last value below the first copies nothing.
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      // With firstColumn 10 and targetColumn 5, column 12 lands on 5 + 12 - 10 = 7. Cells off the
      // screen at either end are skipped.
      int toColumn = targetColumn + column - firstColumn;
      int toRow = targetRow + row - firstRow;
      if (OnScreen(column, row) && OnScreen(toColumn, toRow))
        hosted::WriteScreenCell(toColumn - 1, toRow - 1, slots[slot].cells[row - 1][column - 1]);
    }
  }
}

uint8_t ScreenKitCursorColumn() {
  hosted::PlatformCall();
  return static_cast<uint8_t>(hosted::LocalScreen().cursorColumn + 1);
}

uint8_t ScreenKitCursorRow() {
  hosted::PlatformCall();
  return static_cast<uint8_t>(hosted::LocalScreen().cursorRow + 1);
}

uint8_t ScreenKitCharAt(uint8_t column, uint8_t row) {
  hosted::PlatformCall();
  return OnScreen(column, row) ? hosted::LocalScreen().cells[row - 1][column - 1].character : 0;
}

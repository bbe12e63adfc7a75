// ScreenKit on DOS: each saved screen lives in a DOS memory block of its
// own (20 screens of 4000 bytes do not fit the data segment); the cursor is
// the BIOS cursor of page 0.
#include "platform/screen_kit.h"

#include "platform/bios_video.h"
#include "platform/cga_retrace.h"
#include "platform/dos/software_interrupt.h"
#include "platform/dos_memory.h"
#include "platform/interrupts.h"

namespace {

constexpr uint8_t SlotCount = 20;
constexpr uint16_t ScreenBytes = 80 * 25 * 2;
constexpr uint16_t ScreenParagraphs = ScreenBytes / 16;

struct {
  uint16_t videoSegment = 0xB800;
  bool snowCheck = false;
  // The block of each slot's cells, allocated when the slot is first saved
  // (0 until then); the cursor is never put back, so it is not kept.
  uint16_t slotSegments[SlotCount];
} kit;

// Returns with interrupts disabled, after the retrace wait on a CGA.
void WaitForRetrace() {
  if (kit.snowCheck)
    DisableInterruptsInRetrace();
  else
    DisableInterrupts();
}

uint16_t ReadScreenCell(uint16_t offset) {
  WaitForRetrace();
  uint16_t cell = VideoReadCell(kit.videoSegment, offset);
  EnableInterrupts();
  return cell;
}

void WriteScreenCell(uint16_t offset, uint16_t cell) {
  WaitForRetrace();
  VideoWriteCell(kit.videoSegment, offset, static_cast<uint8_t>(cell),
                 static_cast<uint8_t>(cell >> 8));
  EnableInterrupts();
}

uint16_t CellOffset(uint8_t column, uint8_t row) {
  return static_cast<uint16_t>((row - 1) * 160 + (column - 1) * 2);
}

InterruptRegisters Cursor() {
  InterruptRegisters registers = dos::Registers(0x10, 0x0300);
  CallInterrupt(registers);
  return registers;
}

bool ValidSlot(uint8_t slot) { return slot >= 1 && slot <= SlotCount; }

}  // namespace

void ScreenKitStart(uint16_t videoSegment, bool snowCheck) {
  kit.videoSegment = videoSegment;
  kit.snowCheck = snowCheck;
}

void ScreenKitSave(uint8_t slot) {
  if (!ValidSlot(slot)) return;
  uint16_t& segment = kit.slotSegments[slot - 1];
  uint16_t size;
  if (segment == 0 && Failed(DosAllocate(ScreenParagraphs, size, segment))) return;
  for (uint16_t offset = 0; offset < ScreenBytes; offset += 2) {
    const uint16_t cell = ReadScreenCell(offset);
    VideoWriteCell(segment, offset, static_cast<uint8_t>(cell), static_cast<uint8_t>(cell >> 8));
  }
}

void ScreenKitRestoreArea(uint8_t slot, uint8_t firstColumn, uint8_t firstRow, uint8_t lastColumn,
                          uint8_t lastRow, uint8_t targetColumn, uint8_t targetRow) {
  if (!ValidSlot(slot) || kit.slotSegments[slot - 1] == 0) return;
  const uint16_t segment = kit.slotSegments[slot - 1];
  for (uint8_t row = firstRow; row <= lastRow; ++row)
    for (uint8_t column = firstColumn; column <= lastColumn; ++column)
      WriteScreenCell(
          CellOffset(targetColumn + (column - firstColumn), targetRow + (row - firstRow)),
          VideoReadCell(segment, CellOffset(column, row)));
}

uint8_t ScreenKitCursorColumn() { return static_cast<uint8_t>(dos::Low(Cursor().dx) + 1); }
uint8_t ScreenKitCursorRow() { return static_cast<uint8_t>(dos::High(Cursor().dx) + 1); }

uint8_t ScreenKitCharAt(uint8_t column, uint8_t row) {
  return static_cast<uint8_t>(ReadScreenCell(CellOffset(column, row)));
}

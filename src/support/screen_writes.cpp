/*
 * Writes characters with their colours straight into text-mode video memory, without going through
 * the cursor. DetectVideo chooses the segment and whether writes must wait for retrace; until it
 * runs, writes go to B800h with no waiting. Lines and positioned text both end in PutText, which
 * takes its target from the shared State.
 */
#include "support/screen_writes.h"

#include "platform/bios_video.h"
#include "platform/cga_retrace.h"
#include "platform/interrupts.h"

namespace {

ScreenWritesRecord State = {0xB800, 0xB800, 0, false};

uint16_t CellAddress(uint8_t column, uint8_t row) {
  // Columns and rows count from 1, and a row is 80 cells of two bytes: column 3 of row 2 is 160 +
  // 4 = 164.
  return static_cast<uint16_t>(State.ActiveScreenOffset + (row - 1) * 160 + (column - 1) * 2);
}

void WriteCellInRetrace(uint16_t offset, uint8_t character, uint8_t attribute) {
  // Interrupts stay off until the cell is written, since a handler running in between could use up
  // the retrace.
  DisableInterruptsInRetrace();
  VideoWriteCell(State.ActiveScreenSegment, offset, character, attribute);
  EnableInterrupts();
}

constexpr uint8_t DoubleLineStyles[] = {2, 4, 7, 9};

bool DrawsDoubleLine(LineStyle style) {
  for (uint8_t doubled : DoubleLineStyles)
    if (static_cast<uint8_t>(style) == doubled) return true;
  return false;
}

bool HasEgaOrVga() {
  if (BiosVideoStateQuery() == 0x1C) return true;
  if (BiosVideoAlternateSelect() == 0x12) return true;
  return BiosVideoEgaInformation() != 0xFFFF;
}

}  // namespace

const ScreenWritesRecord& ScreenWrites = State;

void DetectVideo() {
  if (BiosVideoMode() == 7) {
    State.VideoSegment = 0xB000;
    State.SnowCheck = false;
  } else {
    State.VideoSegment = 0xB800;
    State.SnowCheck = !HasEgaOrVga();
  }
  // Must follow the choice above, because it copies VideoSegment.
  ShowVisibleScreen();
}

void ShowVisibleScreen() {
  State.ActiveScreenSegment = State.VideoSegment;
  State.ActiveScreenOffset = 0;
}

uint8_t ColourAttribute(uint8_t foreground, uint8_t background) {
  // Yellow 14 on blue 1 gives 1Eh.
  return static_cast<uint8_t>((background << 4) | foreground);
}

CountedString<80> RepeatChar(uint8_t count, char character) {
  // A count above 80 yields a single character, not a full row; 0 yields an empty text.
  if (count > 80) count = 1;
  CountedString<80> text;
  for (uint8_t i = 0; i < count; ++i) text.Append(character);
  return text;
}

void PutText(uint8_t column, uint8_t row, uint8_t attribute, const Text& text) {
  uint16_t offset = CellAddress(column, row);
  for (uint8_t i = 0; i < text.Length(); ++i, offset += 2) {
    uint8_t character = static_cast<uint8_t>(text[i]);
    if (State.SnowCheck)
      WriteCellInRetrace(offset, character, attribute);
    else
      VideoWriteCell(State.ActiveScreenSegment, offset, character, attribute);
  }
}

void WriteAtPosition(uint8_t column, uint8_t row, uint8_t foreground, uint8_t background,
                     const Text& text) {
  PutText(column, row, ColourAttribute(foreground, background), text.Slice(0, 80));
}

void DrawHorizontalLine(uint8_t firstColumn, uint8_t secondColumn, uint8_t row, uint8_t foreground,
                        uint8_t background, LineStyle style) {
  char line = static_cast<char>(DrawsDoubleLine(style) ? 205 : 196);
  // The ends may come in either order; columns 1 to 80 give 80 - 1 + 1 = 80 characters.
  uint8_t left = firstColumn < secondColumn ? firstColumn : secondColumn;
  uint8_t right = firstColumn < secondColumn ? secondColumn : firstColumn;
  PutText(left, row, ColourAttribute(foreground, background),
          RepeatChar(static_cast<uint8_t>(right - left + 1), line));
}

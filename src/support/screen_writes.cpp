#include "support/screen_writes.h"

#include "platform/bios_video.h"
#include "platform/interrupts.h"

uint16_t VideoSegment = 0xB800;
uint16_t ActiveScreenSegment = 0xB800;
uint16_t ActiveScreenOffset = 0;
bool SnowCheck = false;

namespace {

constexpr uint16_t CgaStatusPort = 0x3DA;
constexpr uint8_t DisplayInactive = 0x01;
constexpr uint8_t VerticalRetrace = 0x08;

uint16_t CellAddress(uint8_t column, uint8_t row) {
  return static_cast<uint16_t>(ActiveScreenOffset + (row - 1) * 160 + (column - 1) * 2);
}

// A CGA shows snow when its memory is written during display: the cell
// waits for a fresh horizontal retrace, or goes at once in a vertical one.
void WriteCellInRetrace(uint16_t offset, uint8_t character, uint8_t attribute) {
  DisableInterrupts();
  uint8_t status = PortIn(CgaStatusPort);
  while (!(status & VerticalRetrace) && (status & DisplayInactive)) status = PortIn(CgaStatusPort);
  if (!(status & VerticalRetrace))
    while (!(PortIn(CgaStatusPort) & DisplayInactive)) {
    }
  VideoWriteCell(ActiveScreenSegment, offset, character, attribute);
  EnableInterrupts();
}

}  // namespace

bool HasEgaOrVga() {
  if (BiosVideoStateQuery() == 0x1C) return true;
  if (BiosVideoAlternateSelect() == 0x12) return true;
  return BiosVideoEgaInformation() != 0xFFFF;
}

void DetectVideo() {
  if (BiosVideoMode() == 7) {
    VideoSegment = 0xB000;
    SnowCheck = false;
  } else {
    VideoSegment = 0xB800;
    SnowCheck = !HasEgaOrVga();
  }
  ActiveScreenSegment = VideoSegment;
  ActiveScreenOffset = 0;
}

uint8_t ColourAttribute(uint8_t foreground, uint8_t background) {
  return static_cast<uint8_t>((background << 4) | foreground);
}

CountedString<80> RepeatChar(uint8_t count, char character) {
  if (count > 80) count = 1;
  CountedString<80> text;
  for (uint8_t i = 0; i < count; ++i) text.Append(character);
  return text;
}

void PutText(uint8_t column, uint8_t row, uint8_t attribute, const Text& text) {
  uint16_t offset = CellAddress(column, row);
  for (uint8_t i = 0; i < text.Length(); ++i, offset += 2) {
    uint8_t character = static_cast<uint8_t>(text[i]);
    if (SnowCheck)
      WriteCellInRetrace(offset, character, attribute);
    else
      VideoWriteCell(ActiveScreenSegment, offset, character, attribute);
  }
}

void WriteAtPosition(uint8_t column, uint8_t row, uint8_t foreground, uint8_t background,
                     const Text& text) {
  PutText(column, row, ColourAttribute(foreground, background), text.Slice(0, 80));
}

void DrawHorizontalLine(uint8_t firstColumn, uint8_t secondColumn, uint8_t row, uint8_t foreground,
                        uint8_t background, uint8_t style) {
  bool isDouble = style == 2 || style == 4 || style == 7 || style == 9;
  char line = static_cast<char>(isDouble ? 205 : 196);
  uint8_t left = firstColumn < secondColumn ? firstColumn : secondColumn;
  uint8_t right = firstColumn < secondColumn ? secondColumn : firstColumn;
  PutText(left, row, ColourAttribute(foreground, background),
          RepeatChar(static_cast<uint8_t>(right - left + 1), line));
}

// Direct writes into text-mode video memory: coloured text and lines that
// never move the cursor.
#pragma once
#include <stdint.h>

#include "support/counted_string.h"

// The video memory found by DetectVideo and the screen that writes go to,
// written only by this module.
struct ScreenWritesRecord {
  uint16_t VideoSegment;         // B000h for the monochrome mode, B800h otherwise
  uint16_t ActiveScreenSegment;  // starts equal to VideoSegment
  uint16_t ActiveScreenOffset;
  bool SnowCheck;  // every write waits for the retrace (CGA colour)
};
extern const ScreenWritesRecord& ScreenWrites;

void DetectVideo();
// Points the writes back at the visible screen, VideoSegment:0.
void ShowVisibleScreen();
uint8_t ColourAttribute(uint8_t foreground, uint8_t background);
CountedString<80> RepeatChar(uint8_t count, char character);
void PutText(uint8_t column, uint8_t row, uint8_t attribute, const Text& text);
void WriteAtPosition(uint8_t column, uint8_t row, uint8_t foreground, uint8_t background,
                     const Text& text);
// The style byte of DrawHorizontalLine: styles 2, 4, 7 and 9 draw the
// double line, every other style the single one.
enum class LineStyle : uint8_t { Single = 1, Double = 2 };
void DrawHorizontalLine(uint8_t firstColumn, uint8_t secondColumn, uint8_t row, uint8_t foreground,
                        uint8_t background, LineStyle style);

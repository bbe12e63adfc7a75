// Text and number formatting: pure functions over counted strings.
#pragma once
#include <stdint.h>

#include "support/counted_string.h"

Text IntToDecimal(int32_t value);
CountedString<3> TwoDigitNumber(int32_t value);
Text RightAlignInField(const Text& text, uint8_t width, char fill);
Text CentreInField(const Text& text, uint8_t width, char fill);
Text AsciiUpperCase(const Text& text);
char AsciiUpperCase(char c);
// The mode letter of TrimChar, matched without regard to case; any other
// letter leaves the text as it is.
enum class TrimMode : char { Leading = 'L', Trailing = 'R', Both = 'B', All = 'A' };
Text TrimChar(TrimMode mode, char character, const Text& text);
Text WithThousandsCommas(int32_t value);
CountedString<8> DateStamp();  // MM-DD-YY
CountedString<8> TimeStamp();  // HH:MM:SS

// Text and number formatting. Widths and fills are exact: file names and
// fixed log columns are built from these.
#include "support/format.h"

#include "platform/dos_system.h"
#include "support/clock.h"

namespace {

Text UnsignedDecimal(uint32_t value) {
  char digits[10];
  uint8_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  Text result;
  while (count > 0) result.Append(digits[--count]);
  return result;
}

uint32_t Magnitude(int32_t value) {
  return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

void AppendFill(Text& text, uint8_t count, char fill) {
  while (count-- > 0) text.Append(fill);
}

// Puts a "," in front of the last `digitsAfter` characters.
void InsertComma(Text& digits, uint8_t digitsAfter) {
  uint8_t before = static_cast<uint8_t>(digits.Length() - digitsAfter);
  digits = digits.Slice(0, before) + "," + digits.Slice(before, digitsAfter);
}

// "AA?BB?C": two two-digit fields and a last part, with the separator.
CountedString<8> Stamp(uint8_t first, uint8_t second, const Text& last, char separator) {
  return TwoDigitNumber(first) + separator + TwoDigitNumber(second) + separator + last;
}

}  // namespace

Text IntToDecimal(int32_t value) {
  Text digits = UnsignedDecimal(Magnitude(value));
  return value < 0 ? "-" + digits : digits;
}

// Negative values are shown in decimal, cut to three characters.
CountedString<3> TwoDigitNumber(int32_t value) {
  if (value >= 0 && value <= 99) return RightAlignInField(IntToDecimal(value), 2, '0');
  return IntToDecimal(value);
}

Text RightAlignInField(const Text& text, uint8_t width, char fill) {
  if (text.Length() >= width) return text.Slice(0, width);
  Text result;
  AppendFill(result, static_cast<uint8_t>(width - text.Length()), fill);
  return result.Append(text);
}

Text CentreInField(const Text& text, uint8_t width, char fill) {
  if (text.Length() > width) return text.Slice(static_cast<uint8_t>((text.Length() - width) / 2), width);
  Text result;
  AppendFill(result, static_cast<uint8_t>((width - text.Length()) / 2), fill);
  result.Append(text);
  AppendFill(result, static_cast<uint8_t>(width - result.Length()), fill);
  return result;
}

char AsciiUpperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

Text AsciiUpperCase(const Text& text) {
  Text result;
  for (uint8_t i = 0; i < text.Length(); ++i) result.Append(AsciiUpperCase(text[i]));
  return result;
}

Text TrimChar(TrimMode mode, char character, const Text& text) {
  mode = static_cast<TrimMode>(AsciiUpperCase(static_cast<char>(mode)));
  if (mode == TrimMode::All) {
    Text result;
    for (uint8_t i = 0; i < text.Length(); ++i)
      if (text[i] != character) result.Append(text[i]);
    return result;
  }
  uint8_t first = 0;
  uint8_t end = text.Length();
  if (mode == TrimMode::Leading || mode == TrimMode::Both)
    while (first < end && text[first] == character) ++first;
  if (mode == TrimMode::Trailing || mode == TrimMode::Both)
    while (end > first && text[end - 1] == character) --end;
  return text.Slice(first, static_cast<uint8_t>(end - first));
}

// Counts are never negative; a negative value gets its "-" in front of the
// grouped digits of its magnitude. At most two commas, as the columns expect.
Text WithThousandsCommas(int32_t value) {
  Text digits = UnsignedDecimal(Magnitude(value));
  if (digits.Length() > 3) InsertComma(digits, 3);
  if (digits.Length() > 7) InsertComma(digits, 7);
  return value < 0 ? "-" + digits : digits;
}

CountedString<8> DateStamp() {
  uint16_t year;
  uint8_t month, day;
  DosGetDate(year, month, day);
  return Stamp(month, day, IntToDecimal(year).Slice(2, 2), '-');
}

CountedString<8> TimeStamp() {
  ClockTime now = ReadClock();
  return Stamp(now.Hours, now.Minutes, TwoDigitNumber(now.Seconds), ':');
}

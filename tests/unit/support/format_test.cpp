/*
 * Checks the text helpers that turn numbers, fields and the clock into fixed-capacity strings.
 * Most tests walk a table of inputs and expected texts, with Str turning each result into a
 * std::string for comparison. The clock tests put a virtual time under the platform first, so the
 * stamps are predictable.
 */
#include "support/format.h"

#include <gtest/gtest.h>

#include <string>

#include "support/fake_platform.h"

namespace {

template <unsigned N>
std::string Str(const CountedString<N>& text) {
  // Takes the stored length rather than looking for a terminator, so a wrong length shows up as a
  // mismatch.
  return std::string(text.text, text.length);
}

struct IntCase {
  int32_t value;
  const char* expected;
};

TEST(Format, IntToDecimal) {
  for (IntCase c : {IntCase{0, "0"}, {7, "7"}, {-7, "-7"}, {1000, "1000"}, {2147483647, "2147483647"},
                    {INT32_MIN, "-2147483648"}})
    EXPECT_EQ(Str(IntToDecimal(c.value)), c.expected) << c.value;
}

TEST(Format, TwoDigitNumberPadsBelowOneHundredAndCutsToThree) {
  // The cut is to three characters, not digits, and a minus sign counts as one: -123 becomes
  // "-12". A negative number gets no zero in front.
  for (IntCase c : {IntCase{0, "00"}, {7, "07"}, {42, "42"}, {99, "99"}, {100, "100"}, {120, "120"},
                    {255, "255"}, {1234, "123"}, {-7, "-7"}, {-42, "-42"}, {-123, "-12"}})
    EXPECT_EQ(Str(TwoDigitNumber(c.value)), c.expected) << c.value;
}

TEST(Format, WithThousandsCommasInsertsAtMostTwoCommas) {
  // Only the last two groups of three are split off, so 1000000000 reads "1000,000,000". The sign
  // is not counted as a digit: -100 stays without a comma.
  for (IntCase c : {IntCase{0, "0"}, {999, "999"}, {1000, "1,000"}, {123456, "123,456"}, {1234567, "1,234,567"},
                    {123456789, "123,456,789"}, {1000000000, "1000,000,000"}, {1234567890, "1234,567,890"},
                    {-1000, "-1,000"}, {-100, "-100"}})
    EXPECT_EQ(Str(WithThousandsCommas(c.value)), c.expected) << c.value;
}

struct FieldCase {
  const char* text;
  uint8_t width;
  char fill;
  std::string expected;
};

TEST(Format, RightAlignInFieldFillsLeftOrCutsTheEnd) {
  // Text that is too long keeps its beginning: "123" in two places gives "12".
  for (const FieldCase& c : {FieldCase{"5", 2, '0', "05"}, {"123", 2, '0', "12"}, {"abc", 0, ' ', ""},
                             {"", 8, ' ', "        "}, {"1,000", 8, ' ', "   1,000"}, {"abc", 3, '*', "abc"}})
    EXPECT_EQ(Str(RightAlignInField(c.text, c.width, c.fill)), c.expected) << c.text << "/" << int(c.width);
}

TEST(Format, CentreInFieldPutsTheOddCharacterRight) {
  // "abc" in 8 leaves five fill characters, two on the left and three on the right. Cutting
  // follows the same halves: "abcdef" in 3 loses one character in front and two behind, leaving
  // "bcd".
  for (const FieldCase& c : {FieldCase{"abc", 8, '*', "**abc***"}, {"abcdef", 3, '*', "bcd"},
                             {"abcdefg", 4, '*', "bcde"}, {"", 80, '-', std::string(80, '-')},
                             {"ab", 2, '*', "ab"}, {"x", 0, '*', ""}})
    EXPECT_EQ(Str(CentreInField(c.text, c.width, c.fill)), c.expected) << c.text << "/" << int(c.width);
}

TEST(Format, AsciiUpperCaseChangesOnlyTheLetters) {
  EXPECT_EQ(Str(AsciiUpperCase(Text("abc-xyz"))), "ABC-XYZ");
  Text high;
  for (int c = 128; c < 256; ++c) high.Append(static_cast<char>(c));
  EXPECT_EQ(AsciiUpperCase(high), high);
  EXPECT_EQ(AsciiUpperCase('q'), 'Q');
  // The backquote and the brace are the neighbours of 'a' and 'z' in ASCII, so they catch a range
  // that is one too wide.
  EXPECT_EQ(AsciiUpperCase('`'), '`');
  EXPECT_EQ(AsciiUpperCase('{'), '{');
}

struct TrimCase {
  char mode;
  char character;
  const char* text;
  const char* expected;
};

TEST(Format, TrimChar) {
  // The mode letter counts in either case, while the character to trim must match exactly: 'x'
  // leaves the "X" alone. Mode A also removes characters inside the text, and an unknown mode such
  // as Q changes nothing.
  for (const TrimCase& c : {TrimCase{'b', ' ', "  x y  ", "x y"}, {'L', ' ', "  x y  ", "x y  "},
                            {'r', ' ', "  x y  ", "  x y"}, {'A', ' ', " a b ", "ab"}, {'Q', ' ', " a b ", " a b "},
                            {'L', '#', "###", ""}, {'R', '#', "###", ""}, {'B', '#', "###", ""},
                            {'A', '#', "###", ""}, {'B', 'x', "X x", "X "}, {'B', ' ', "", ""}})
    EXPECT_EQ(Str(TrimChar(static_cast<TrimMode>(c.mode), c.character, c.text)), c.expected) << c.mode << " '" << c.text << "'";
}

struct ClockCase {
  int year, month, day, hours, minutes, seconds;
  const char* date;
  const char* time;
};

TEST(Format, DateAndTimeStampsReadTheSystemClock) {
  for (const ClockCase& c : {ClockCase{1995, 3, 5, 9, 5, 7, "03-05-95", "09:05:07"},
                             {2003, 1, 1, 0, 0, 0, "01-01-03", "00:00:00"},
                             {2026, 12, 22, 23, 59, 59, "12-22-26", "23:59:59"}}) {
    testing_support::FakePlatform platform;
    testing_support::VirtualTime clock(c.year, c.month, c.day, c.hours, c.minutes, c.seconds);
    hosted::UseTimeBase(&clock);
    EXPECT_EQ(Str(DateStamp()), c.date);
    EXPECT_EQ(Str(TimeStamp()), c.time);
  }
}

TEST(Format, TimeStampFollowsTheVirtualClockPastMidnight) {
  testing_support::FakePlatform platform;
  platform.Clock().SetTimeOfDay(23, 59, 58);
  EXPECT_EQ(Str(TimeStamp()), "23:59:58");
  EXPECT_EQ(Str(DateStamp()), "12-22-26");
  // The step is in microseconds: 2.5 seconds after 23:59:58 is half a second past midnight, and
  // the stamp drops the fraction.
  platform.Clock().Advance(2500000);
  EXPECT_EQ(Str(TimeStamp()), "00:00:00");
  EXPECT_EQ(Str(DateStamp()), "12-23-26");
}

}  // namespace

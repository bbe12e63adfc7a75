// The hosted local screen: the console teletype, direct cells, the kit.
#include <gtest/gtest.h>

#include <string>

#include "platform/bios_video.h"
#include "platform/console.h"
#include "platform/screen_kit.h"
#include "support/fake_platform.h"

namespace {

using testing_support::FakePlatform;

void Console(const std::string& text) {
  for (char c : text) ConsoleWrite(c);
}

// On row 2, two backspaces return to column 1 and X replaces d. Of the next three only the first
// can move, from column 2 to 1, and Y then replaces X, which leaves "Ye" with the cursor in column
// 2.
TEST(Teletype, CarriageReturnLineFeedAndBackspaceMoveTheCursor) {
  FakePlatform platform;
  Console("abc\r\nde\b\bX\b\b\bY");
  EXPECT_EQ(platform.RowText(1).substr(0, 3), "abc");
  EXPECT_EQ(platform.RowText(2).substr(0, 2), "Ye");  // backspace stops at column 1
  EXPECT_EQ(platform.CursorColumn(), 2);
  EXPECT_EQ(platform.CursorRow(), 2);
}

TEST(Teletype, BellTakesNoCellButReachesTheByteStream) {
  FakePlatform platform;
  Console("a\ab");
  EXPECT_EQ(platform.RowText(1).substr(0, 3), "ab ");
  EXPECT_EQ(platform.ConsoleBytes(), "a\ab");
}

// The wrap isn't put off until the next character, so the line ending after a full row leaves row
// 2 empty.
TEST(Teletype, ACharacterInColumn80MovesTheCursorToTheNextLineAtOnce) {
  FakePlatform platform;
  Console(std::string(80, 'x'));
  EXPECT_EQ(platform.CursorColumn(), 1);
  EXPECT_EQ(platform.CursorRow(), 2);
  Console("\r\n");  // the line feed then opens a third row
  EXPECT_EQ(platform.CursorRow(), 3);
}

// Rows A to Y fill the screen, and the line feed after Y scrolls once: A is lost, B moves to row 1
// and Y to row 24.
TEST(Teletype, LineFeedOnTheLastRowScrollsEverythingUp) {
  FakePlatform platform;
  for (int row = 1; row <= 25; ++row) Console(std::string(1, static_cast<char>('A' + row - 1)) + "\r\n");
  EXPECT_EQ(platform.CharAt(1, 1), 'B');
  EXPECT_EQ(platform.CharAt(1, 24), 'Y');
  EXPECT_EQ(platform.CharAt(1, 25), ' ');
  EXPECT_EQ(platform.CursorRow(), 25);
}

TEST(Teletype, StandardOutputIsTheSameTeletype) {
  FakePlatform platform;
  ConsoleWrite('a');
  StandardOutputWrite('b');
  EXPECT_EQ(platform.ConsoleBytes(), "ab");
  EXPECT_EQ(platform.RowText(1).substr(0, 2), "ab");
}

TEST(VideoMemory, CellWritesKeepTheCursorAndStayOutOfTheByteStream) {
  FakePlatform platform;
  Console("hi");
  // A cell takes two bytes, character first, and offsets count from zero: (2 * 80 + 4) * 2 = 328
  // is column 5, row 3 in the platform's counting from one. Read back as a word, the attribute is
  // the high byte, here 0x1E51.
  VideoWriteCell(0xB800, (2 * 80 + 4) * 2, 'Q', 0x1E);
  EXPECT_EQ(platform.CharAt(5, 3), 'Q');
  EXPECT_EQ(platform.AttributeAt(5, 3), 0x1E);
  EXPECT_EQ(VideoReadCell(0xB800, (2 * 80 + 4) * 2), 'Q' | 0x1E << 8);
  EXPECT_EQ(platform.CursorColumn(), 3);
  EXPECT_EQ(platform.ConsoleBytes(), "hi");
}

TEST(VideoMemory, TheTeletypeKeepsACellsAttribute) {
  FakePlatform platform;
  VideoWriteCell(0xB800, 0, ' ', 0x4F);
  Console("z");
  EXPECT_EQ(platform.CharAt(1, 1), 'z');
  EXPECT_EQ(platform.AttributeAt(1, 1), 0x4F);
}

TEST(VideoBios, AnswersAsAColourVga) {
  FakePlatform platform;
  EXPECT_EQ(BiosVideoMode(), 3);
  EXPECT_EQ(BiosVideoStateQuery(), 0x1C);
  EXPECT_EQ(BiosVideoAlternateSelect(), 0x12);
  EXPECT_NE(BiosVideoEgaInformation(), 0xFFFF);
}

TEST(ScreenKitModel, RestoresARectangleOfASavedScreenAndLeavesTheRest) {
  FakePlatform platform;
  Console("top\r\nsecond\r\nthird");
  ScreenKitSave(1);
  Console("\r\nlater");
  VideoWriteCell(0xB800, 0, '#', 0x1E);
  // 160 bytes make a row, so this is the first cell of row 3, just below the two rows restored.
  VideoWriteCell(0xB800, 160 * 2, '#', 0x1E);
  ScreenKitRestoreArea(1, 1, 1, 80, 2, 1, 1);
  EXPECT_EQ(platform.RowText(1).substr(0, 3), "top");
  EXPECT_EQ(platform.AttributeAt(1, 1), 0x07);
  EXPECT_EQ(platform.CharAt(1, 3), '#');  // row 3 was outside the rectangle
  EXPECT_EQ(ScreenKitCursorColumn(), 6);  // the cursor stays after "later"
  // The cursor was in column 6 at the save too, after "third", so the row is what shows that it
  // wasn't restored: 4 now, 3 then.
  EXPECT_EQ(ScreenKitCursorRow(), 4);
  EXPECT_EQ(ScreenKitCharAt(2, 4), 'a');
}

TEST(ScreenKitModel, RestoresToAnotherPlace) {
  FakePlatform platform;
  Console("ab");
  ScreenKitSave(20);
  // Columns 1 to 2 of row 1 go to column 10, row 5; substr counts from zero, hence the 9 below.
  ScreenKitRestoreArea(20, 1, 1, 2, 1, 10, 5);
  EXPECT_EQ(platform.RowText(5).substr(9, 2), "ab");
}

}  // namespace

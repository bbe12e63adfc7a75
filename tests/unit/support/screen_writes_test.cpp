/*
 * Checks the routines that write straight into video memory and the detection that tells them
 * where and how to write. DetectVideo fills the ScreenWrites record from the adapter: the segment,
 * and whether writes must wait for the retrace. It has to run before any text is put on the
 * screen, so the fixture calls it in SetUp. The tests then read cells and attributes back from the
 * platform, and a scripted status port counts the readings taken by the waits.
 */
#include "support/screen_writes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hosted/pc/io_ports.h"
#include "platform/hosted/pc/video_adapter.h"
#include "support/fake_platform.h"
#include "support/program_records.h"

// The record under test (the fixture takes its name).
const ScreenWritesRecord& Screen = ScreenWrites;

namespace {

using testing_support::FakePlatform;
using testing_support::Writable;

class ScreenWrites : public testing::Test {
 protected:
  // The platform member already exists here, so detection sees the adapter it provides.
  void SetUp() override { DetectVideo(); }
  std::string Cells(int column, int row, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>(platform.CharAt(column + i, row));
    return text;
  }
  FakePlatform platform;
};

TEST_F(ScreenWrites, ColourAttributeCombinesWithoutMasking) {
  EXPECT_EQ(ColourAttribute(14, 1), 0x1E);
  EXPECT_EQ(ColourAttribute(7, 0), 0x07);
  EXPECT_EQ(ColourAttribute(15, 8), 0x8F);
  // The background is shifted up four bits and combined by OR: 17 and 16 share a bit, so the
  // result is 0x11, where adding would give 0x21.
  EXPECT_EQ(ColourAttribute(17, 1), 0x11);
}

TEST_F(ScreenWrites, RepeatCharTakesACountAbove80AsOne) {
  EXPECT_EQ(RepeatChar(0, 'x'), "");
  EXPECT_EQ(RepeatChar(3, '\b'), "\b\b\b");
  EXPECT_EQ(RepeatChar(80, '-').Length(), 80);
  // A count of 81 is not cut to 80 but replaced by 1.
  EXPECT_EQ(RepeatChar(81, '-'), "-");
}

TEST_F(ScreenWrites, PutTextGoesOnAtTheNextRowAndNeverMovesTheCursor) {
  platform.SetCursor(7, 9);
  // Columns and rows count from 1. Six characters fill columns 75 to 80 of row 4, and the other
  // four start at column 1 of row 5.
  PutText(75, 4, 0x1E, "ABCDEFGHIJ");
  EXPECT_EQ(Cells(75, 4, 6), "ABCDEF");
  EXPECT_EQ(Cells(1, 5, 4), "GHIJ");
  EXPECT_EQ(platform.AttributeAt(1, 5), 0x1E);
  EXPECT_EQ(platform.CharAt(5, 5), ' ');
  EXPECT_EQ(platform.CursorColumn(), 7);
  EXPECT_EQ(platform.CursorRow(), 9);
  // Nothing went through the console: the text reached the screen by way of video memory alone.
  EXPECT_EQ(platform.ConsoleBytes(), "");
}

TEST_F(ScreenWrites, WriteAtPositionCutsTheTextTo80Cells) {
  WriteAtPosition(1, 1, 14, 1, Text(std::string(100, 'w').c_str()));
  EXPECT_EQ(Cells(1, 1, 80), std::string(80, 'w'));
  // An 81st character would have wrapped to this cell.
  EXPECT_EQ(platform.CharAt(1, 2), ' ');
  EXPECT_EQ(platform.AttributeAt(80, 1), 0x1E);
}

TEST_F(ScreenWrites, DrawHorizontalLineCoversBothEndsInEitherOrder) {
  struct Case {
    uint8_t first, second, style;
    int column, length;
    uint8_t line;
  };
  // Styles 1 and 3 draw the single line, 196; the others tried here, 2, 4, 7 and 9, draw the
  // double one, 205. Swapped ends give the same line, and equal ends give one cell.
  for (Case c : {Case{1, 80, 2, 1, 80, 205}, Case{80, 1, 2, 1, 80, 205}, Case{10, 10, 3, 10, 1, 196},
                 Case{5, 9, 9, 5, 5, 205}, Case{5, 9, 1, 5, 5, 196}, Case{9, 5, 4, 5, 5, 205},
                 Case{9, 5, 7, 5, 5, 205}}) {
    FakePlatform fresh;
    DrawHorizontalLine(c.first, c.second, 3, 14, 1, static_cast<LineStyle>(c.style));
    EXPECT_EQ(Cells(c.column, 3, c.length), std::string(c.length, static_cast<char>(c.line)))
        << int(c.first) << "-" << int(c.second) << " style " << int(c.style);
    // The cells on either side must stay blank; a line that touches the edge of the screen has no
    // neighbour there.
    if (c.column + c.length <= 80) {
      EXPECT_EQ(fresh.CharAt(c.column + c.length, 3), ' ');
    }
    if (c.column > 1) {
      EXPECT_EQ(fresh.CharAt(c.column - 1, 3), ' ');
    }
  }
}

struct AdapterCase {
  const char* name;
  hosted::VideoAdapter adapter;
  uint16_t segment;
  bool snowCheck;
};

class DetectVideoTable : public testing::TestWithParam<AdapterCase> {};

TEST_P(DetectVideoTable, ChoosesTheSegmentAndTheRetraceWait) {
  FakePlatform platform;
  hosted::Adapter() = GetParam().adapter;
  // A leftover offset, so that the zero expected below proves that detection resets it.
  Writable(Screen).ActiveScreenOffset = 4000;
  DetectVideo();
  EXPECT_EQ(Screen.VideoSegment, GetParam().segment);
  EXPECT_EQ(Screen.ActiveScreenSegment, GetParam().segment);
  EXPECT_EQ(Screen.ActiveScreenOffset, 0);
  EXPECT_EQ(Screen.SnowCheck, GetParam().snowCheck);
}

// Mode 7 selects segment 0xB000, and mode 3 selects 0xB800. Only the plain CGA row asks for the
// retrace wait: each EGA row differs from it in a single field, so either answer alone must be
// enough to turn the wait off.
INSTANTIATE_TEST_SUITE_P(
    Adapters, DetectVideoTable,
    testing::Values(AdapterCase{"Vga", hosted::ColourVga, 0xB800, false},
                    AdapterCase{"MonochromeOnCga", {7, 0, 0, 0xFFFF}, 0xB000, false},
                    AdapterCase{"Cga", {3, 0, 0, 0xFFFF}, 0xB800, true},
                    AdapterCase{"EgaByAlternateSelect", {3, 0, 0x12, 0xFFFF}, 0xB800, false},
                    AdapterCase{"EgaByInformation", {3, 0, 0, 0x0003}, 0xB800, false}),
    [](const testing::TestParamInfo<AdapterCase>& info) { return info.param.name; });

// The CGA status port, answering from a script and recording each read.
class StatusPort final : public hosted::PortDevice {
 public:
  uint8_t In(uint16_t) override {
    // Past the end of the script the port keeps answering 0x01, and the count goes on, so extra
    // readings show up in the total.
    uint8_t value = next < script.size() ? script[next] : 0x01;
    ++next;
    return value;
  }
  void Out(uint16_t, uint8_t) override {}
  std::vector<uint8_t> script;
  size_t next = 0;
};

// Status readings the retrace wait is given, the text written, and how many
// readings it may take before every cell is written.
struct RetraceCase {
  const char* name;
  std::vector<uint8_t> script;
  const char* text;
  size_t reads;
};

class SnowCheckWrites : public testing::TestWithParam<RetraceCase> {};

TEST_P(SnowCheckWrites, WaitForAFreshHorizontalRetraceOrGoInAVerticalOne) {
  FakePlatform platform;
  // The device is static and outlives each row, so its script and count must be set again every
  // time.
  static StatusPort port;
  hosted::ClaimPorts(0x3DA, 1, port);
  hosted::Adapter() = {3, 0, 0, 0xFFFF};  // CGA: every write waits for the retrace
  DetectVideo();
  port.script = GetParam().script;
  // Reset after DetectVideo, so that only the readings taken by PutText are counted.
  port.next = 0;
  PutText(1, 1, 0x07, GetParam().text);
  EXPECT_EQ(port.next, GetParam().reads);
  std::string text = GetParam().text;
  for (size_t i = 0; i < text.size(); ++i) EXPECT_EQ(platform.CharAt(static_cast<int>(i) + 1, 1), text[i]);
}

INSTANTIATE_TEST_SUITE_P(
    Readings, SnowCheckWrites,
    testing::Values(
        // First cell: a retrace in progress (bit 0) passes, display (0), then
        // a fresh retrace (1). Second cell: vertical retrace at once.
        RetraceCase{"HorizontalThenVertical", {0x01, 0x01, 0x00, 0x00, 0x01, 0x08}, "ab", 6},
        // A horizontal retrace in progress, then the vertical retrace begins:
        // the cell goes at once (the last two readings are left unread).
        RetraceCase{"VerticalBeginsDuringHorizontal", {0x01, 0x09, 0x00, 0x01}, "a", 2}),
    [](const testing::TestParamInfo<RetraceCase>& info) { return info.param.name; });

}  // namespace

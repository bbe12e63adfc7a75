// The status rows of a remote call, on a port whose carrier is up: the
// driver's start-up gives port 1 its address, where nothing answers, so the
// modem status reads FFh.
#include <gtest/gtest.h>

#include <functional>

#include "platform/bios_video.h"
#include "serial/port_open.h"
#include "support/program_records.h"
#include "support/screen_writes.h"
#include "terminal/keys/time_limits.h"
#include "terminal/screen.h"
#include "terminal/status/status_lines.h"
#include "terminal/status/status_texts.h"
#include "terminal/writer.h"
#include "unit/terminal/terminal_fixture.h"

namespace {

class StatusRows : public terminal_testing::LocalRun {
 protected:
  void SetUp() override {
    LocalRun::SetUp();
    DetectVideo();
    ComInit();
    testing_support::Writable(DoorInfo).ComPort = 1;
    testing_support::Writable(DoorInfo).ThisTime = 30;
    SetStatusTexts(" JOHN DOE ", "KVSCAN Message Base Scan");
  }
  void ExpectCentred(int row, const std::string& text) {
    std::string shown = platform.RowText(row);
    size_t left = shown.find(text);
    ASSERT_NE(left, std::string::npos) << shown;
    size_t right = 80 - left - text.size();
    EXPECT_LE(left > right ? left - right : right - left, 1u) << shown;
  }
};

TEST_F(StatusRows, PaintsThreeYellowOnBlueRowsWithoutMovingTheCursor) {
  platform.SetCursor(5, 10);
  UpdateStatusLines(1, MinutesLeft());
  ExpectCentred(1, " JOHN DOE  has 31 minutes left ");
  ExpectCentred(2, "KVSCAN Message Base Scan");
  EXPECT_EQ(platform.RowText(3), std::string(80, static_cast<char>(205)));
  for (int row = 1; row <= 3; ++row)
    for (int column = 1; column <= 80; ++column) ASSERT_EQ(platform.AttributeAt(column, row), 0x1E);
  EXPECT_EQ(platform.RowText(4), std::string(80, ' '));
  EXPECT_EQ(platform.CursorColumn(), 5);
  EXPECT_EQ(platform.CursorRow(), 10);
  EXPECT_EQ(platform.ConsoleBytes(), "");
}

TEST_F(StatusRows, ShowTheMinutesLeftAsTheyRunDown) {
  platform.Clock().Advance(29 * 60 * 1000000ull + 1000000);  // 59 seconds left
  UpdateStatusLines(1, MinutesLeft());
  ExpectCentred(1, " JOHN DOE  has 1 minutes left ");
}

TEST_F(StatusRows, NoRowsWithoutACallerTextOrInALocalRun) {
  SetStatusTexts("", "KVSCAN Message Base Scan");
  UpdateStatusLines(1, MinutesLeft());
  SetStatusTexts(" JOHN DOE ", "KVSCAN Message Base Scan");
  UpdateStatusLines(0, MinutesLeft());
  EXPECT_EQ(platform.RowText(1), std::string(80, ' '));
}

TEST_F(StatusRows, TheTerminalsStartUpEmptiesTheTexts) {
  StartTerminal();
  UpdateStatusLines(1, MinutesLeft());
  EXPECT_EQ(platform.RowText(1), std::string(80, ' '));
  EXPECT_EQ(platform.RowText(2), std::string(80, ' '));
}

TEST_F(StatusRows, RestoringTheSavedTopRowsTakesThemOff) {
  SaveScreen(1);
  UpdateStatusLines(1, MinutesLeft());
  RestoreScreenArea(1, 1, 1, 80, 4, 1, 1);
  for (int row = 1; row <= 4; ++row) EXPECT_EQ(platform.RowText(row), std::string(80, ' '));
  EXPECT_EQ(platform.AttributeAt(1, 1), 0x07);
}

// Rows drawn once are drawn again when what they show changes, or when
// the screen under them may have: the console wrote, or a second passed
// (which mends whatever else wrote over them); not at every update, which
// a caller's stream of ignored keys would make.
struct RedrawCase {
  const char* name;
  uint64_t drawnAt;  // microseconds into the call (1800 seconds)
  std::function<void(testing_support::FakePlatform&)> change;
  const char* rowOne;  // what row 1 shows after the next update; null: not drawn again
};

void PrintTo(const RedrawCase& c, std::ostream* os) { *os << c.name; }

class StatusRowsRedrawn : public StatusRows, public testing::WithParamInterface<RedrawCase> {};

TEST_P(StatusRowsRedrawn, OnlyWhenWhatTheyShowMayHaveChanged) {
  const RedrawCase& c = GetParam();
  platform.Clock().Advance(c.drawnAt);
  UpdateStatusLines(1, MinutesLeft());
  VideoWriteCell(ScreenWrites.ActiveScreenSegment, 0, 'X', 0x07);  // something else writes there
  c.change(platform);
  UpdateStatusLines(1, MinutesLeft());
  if (c.rowOne)
    ExpectCentred(1, c.rowOne);
  else
    EXPECT_EQ(platform.CharAt(1, 1), 'X') << platform.RowText(1);
}

constexpr uint64_t TenSeconds = 10000000;

INSTANTIATE_TEST_SUITE_P(
    Changes, StatusRowsRedrawn,
    testing::Values(
        RedrawCase{"NothingWithinTheSecond", TenSeconds, [](auto& p) { p.Clock().Advance(999000); }, nullptr},
        RedrawCase{"ASecondLater", TenSeconds, [](auto& p) { p.Clock().Advance(1000000); },
                   " JOHN DOE  has 30 minutes left "},
        // From 1800 seconds left to 1799, 600 ms after the rows were drawn.
        RedrawCase{"TheMinutesLeft", 500000, [](auto& p) { p.Clock().Advance(600000); },
                   " JOHN DOE  has 30 minutes left "},
        RedrawCase{"TheConsoleWrote", TenSeconds, [](auto&) { WriteBoth(0, "x"); },
                   " JOHN DOE  has 30 minutes left "},
        RedrawCase{"TheTexts", TenSeconds, [](auto&) { SetStatusTexts(" JANE ROE ", "KVSCAN"); },
                   " JANE ROE  has 30 minutes left "}),
    [](const testing::TestParamInfo<RedrawCase>& info) { return info.param.name; });

}  // namespace

// The status rows of a remote call, on a port whose carrier is up: the
// driver's start-up gives port 1 its address, where nothing answers, so the
// modem status reads FFh.
#include <gtest/gtest.h>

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

}  // namespace

/*
 * Checks that without a caller both writers reach the console and that FlushInput empties the
 * local keyboard.
 */
#include "terminal/status/status_lines.h"
#include "terminal/writer.h"

#include <gtest/gtest.h>

#include "platform/bios_keyboard.h"
#include "terminal_fixture.h"

namespace {

using terminal_testing::LocalRun;

TEST_F(LocalRun, ALocalRunShowsBothWritersOnTheConsole) {
  WriteBoth(0, "Hello\r\n");
  WriteRemote(0, "\a!");
  WriteBoth(0, "");
  EXPECT_EQ(platform.ConsoleBytes(), "Hello\r\n\a!");
  // The bell takes no cell, so the ! stands first in row 2.
  EXPECT_EQ(platform.RowText(2).substr(0, 2), "! ");
}

TEST_F(LocalRun, FlushInputOfALocalRunEmptiesTheKeyboard) {
  platform.TypeKeys("abc");
  FlushInput(0);
  EXPECT_FALSE(BiosKeyWaiting());
}

}  // namespace

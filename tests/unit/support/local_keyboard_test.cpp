/*
 * Checks how local keys are read, waited for and thrown away. Keys are queued on a FakePlatform,
 * ReadLocalKey folds each into one byte, and PauseOrKey and FlushLocalKeyboard are judged by the
 * virtual time that passed and the keys left in the queue.
 */
#include "support/local_keyboard.h"

#include <gtest/gtest.h>

#include "platform/bios_keyboard.h"
#include "support/fake_platform.h"

namespace {

using testing_support::FakePlatform;

struct ExtendedKey {
  const char* key;
  uint8_t scan;
  uint8_t code;
};

class ReadLocalKeyTable : public testing::TestWithParam<ExtendedKey> {};

TEST_P(ReadLocalKeyTable, FoldsTheScanCode) {
  FakePlatform platform;
  // A character code of 0 marks an extended key, so the result has to come from the scan code.
  platform.TypeKey(0, GetParam().scan);
  EXPECT_EQ(ReadLocalKey(), GetParam().code) << GetParam().key;
}

// Scan codes up to 127 gain 128, as 59 becomes 187; the higher ones gain 6, as 133 becomes 139.
// Two keys can therefore share a code: Shift-Tab and Ctrl-F11 both give 143.
INSTANTIATE_TEST_SUITE_P(
    Keys, ReadLocalKeyTable,
    testing::Values(ExtendedKey{"Shift-Tab", 15, 143}, ExtendedKey{"Alt-Q", 16, 144}, ExtendedKey{"Alt-P", 25, 153},
                    ExtendedKey{"Alt-A", 30, 158}, ExtendedKey{"Alt-L", 38, 166}, ExtendedKey{"Alt-Z", 44, 172},
                    ExtendedKey{"Alt-M", 50, 178}, ExtendedKey{"F1", 59, 187}, ExtendedKey{"F10", 68, 196},
                    ExtendedKey{"Home", 71, 199}, ExtendedKey{"Up", 72, 200}, ExtendedKey{"PgUp", 73, 201},
                    ExtendedKey{"Left", 75, 203}, ExtendedKey{"Right", 77, 205}, ExtendedKey{"End", 79, 207},
                    ExtendedKey{"Del", 83, 211}, ExtendedKey{"Shift-F1", 84, 212}, ExtendedKey{"Ctrl-F10", 103, 231},
                    ExtendedKey{"Alt-F2", 105, 233}, ExtendedKey{"Alt-8", 127, 255}, ExtendedKey{"Alt-9", 128, 134},
                    ExtendedKey{"F11", 133, 139}, ExtendedKey{"Ctrl-F11", 137, 143}, ExtendedKey{"Ctrl-F12", 138, 144},
                    ExtendedKey{"Alt-F12", 140, 146}));

TEST(ReadLocalKey, ACharacterKeyGivesItsCode) {
  FakePlatform platform;
  platform.TypeKey('q', 16);
  platform.TypeKey(0xE1, 0);  // a character above 127 reads like the extended key of that code
  EXPECT_EQ(ReadLocalKey(), 'q');
  EXPECT_EQ(ReadLocalKey(), 0xE1);
}

TEST(ReadLocalKey, DropsScanCodesTheTableLacksAndReadsOn) {
  FakePlatform platform;
  // None of these scan codes yields a key: the read discards them one after another and returns
  // the first accepted key behind them.
  for (uint8_t scan : {3, 14, 26, 29, 39, 43, 51, 58, 69, 70, 74, 76, 78, 141, 255}) platform.TypeKey(0, scan);
  platform.TypeKey('k', 37);
  EXPECT_EQ(ReadLocalKey(), 'k');
  EXPECT_EQ(platform.KeysWaiting(), 0);
}

TEST(PauseOrKey, WaitsOneStepLessThanAsked) {
  struct Case {
    int16_t milliseconds;
    uint64_t waited;
  };
  // Time passes in whole steps of 100 ms, one fewer than fit in the request: 500 gives four steps,
  // while 199 holds a single step and so gives none.
  for (Case c : {Case{150, 0}, Case{199, 0}, Case{500, 400}, Case{32000, 31900}}) {
    FakePlatform platform;
    PauseOrKey(c.milliseconds);
    EXPECT_EQ(platform.Clock().ElapsedMilliseconds(), c.waited) << c.milliseconds;
  }
}

TEST(PauseOrKey, AKeyEndsTheWaitAfterOneStepAndIsConsumed) {
  FakePlatform platform;
  platform.TypeKeys("x");
  PauseOrKey(32000);
  // The key was waiting from the start, yet one step still passes before it is noticed.
  EXPECT_EQ(platform.Clock().ElapsedMilliseconds(), 100u);
  EXPECT_EQ(platform.KeysWaiting(), 0);
}

TEST(PauseOrKey, ADroppedKeyLeavesItWaitingForAnAcceptedOne) {
  FakePlatform platform;
  // Scan code 3 is one that ReadLocalKey drops. It ends the timed wait, but the read that follows
  // goes on to 'y' and takes both.
  platform.TypeKey(0, 3);
  platform.TypeKey('y', 21);
  PauseOrKey(32000);
  EXPECT_EQ(platform.KeysWaiting(), 0);
}

TEST(FlushLocalKeyboard, LeavesNoKeyWaiting) {
  FakePlatform platform;
  platform.TypeKeys("abc");
  FlushLocalKeyboard();
  EXPECT_FALSE(BiosKeyWaiting());
  platform.TypeKeys("d");
  EXPECT_TRUE(BiosKeyWaiting());
}

}  // namespace

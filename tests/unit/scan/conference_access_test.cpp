/*
 * Checks small helpers of the conference scan against tables of cases: access by security level, a
 * caller's queue bits, message file names and the statistics number column. HasAccess and
 * MessageFileName also read program records, so their tests fill those through Writable before the
 * calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/door_info.h"
#include "host/system_files.h"
#include "scan/caller_record.h"
#include "scan/conference_table.h"
#include "scan/message_files.h"
#include "scan/scan_report.h"
#include "support/fake_platform.h"
#include "support/memory_blocks.h"
#include "support/program_records.h"

namespace {
std::string Str(const Text& text) { return std::string(text.text, text.length); }

struct AccessCase {
  uint16_t storedLevel;
  bool exact;
  int32_t callerLevel;
  bool access;
};

TEST(HasAccess, ComparesTheSignedLevelOrDemandsItExactly) {
  testing_support::FakePlatform platform;
  const AccessCase cases[] = {
      {100, true, 150, false},    {100, true, 100, true},     {100, false, 100, true},
      {200, false, 199, false},   {0xFFFF, false, -1, true},  {0xFFFF, false, -2, false},
      {0xFFFF, false, 0, true},   {0x8000, false, -32768, true}, {999, true, 998, false},
  };
  for (const auto& c : cases) {
    FarPointer record;
    ASSERT_EQ(AllocateFilledBlock(ConferenceRecordSize, 0, record), DosResult::Success);
    // Low byte first: 0xFFFF is read back as -1, so callers at -1 and 0 get in and one at -2 does
    // not.
    FarWriteByte(FarPointer{record.segment, RequiredLevelOffset}, c.storedLevel & 0xFF);
    FarWriteByte(FarPointer{record.segment, RequiredLevelOffset + 1}, c.storedLevel >> 8);
    FarWriteByte(FarPointer{record.segment, ExactLevelOffset}, c.exact ? 1 : 0);
    // HasAccess reaches the record through the table, so the block must stay allocated until after
    // the call.
    testing_support::Writable(ConferenceTable).Blocks[7] = record;
    testing_support::Writable(DoorInfo).SecurityLevel = c.callerLevel;
    EXPECT_EQ(HasAccess(7), c.access) << c.storedLevel << (c.exact ? " exact " : " ") << c.callerLevel;
    EXPECT_EQ(ReleaseBlock(record), DosResult::Success);
  }
}

TEST(IsQueued, TestsBitNModEightOfByte156PlusNDivEight) {
  struct {
    uint16_t conference;
    uint8_t byte;
    uint8_t bit;
  } const cases[] = {{1, 156, 1}, {7, 156, 7}, {8, 157, 0}, {100, 168, 4}, {255, 187, 7}};
  for (const auto& c : cases) {
    uint8_t record[CallerRecordSize] = {};
    record[c.byte] = static_cast<uint8_t>(1u << c.bit);
    // The single set bit must answer for its own conference alone: 100 is byte 156 + 100 / 8 =
    // 168, bit 100 % 8 = 4.
    for (uint16_t n = 1; n <= 255; ++n) EXPECT_EQ(IsQueued(record, n), n == c.conference) << n;
  }
}

TEST(MessageFileName, UsesTheMessagePathAsStoredAndTwoDigitsBelow100) {
  testing_support::Writable(SystemFiles).MessagePath = "C:\\KV\\MSGS\\";
  EXPECT_EQ(Str(MessageFileName(7, ".IDX")), "C:\\KV\\MSGS\\KVMSG07.IDX");
  EXPECT_EQ(Str(MessageFileName(99, ".PTR")), "C:\\KV\\MSGS\\KVMSG99.PTR");
  EXPECT_EQ(Str(MessageFileName(100, ".LMR")), "C:\\KV\\MSGS\\KVMSG100.LMR");
  EXPECT_EQ(Str(MessageFileName(255, ".IDX")), "C:\\KV\\MSGS\\KVMSG255.IDX");
  // No separator is added, so a path without a closing backslash runs straight into the file name.
  testing_support::Writable(SystemFiles).MessagePath = "D:MSG";
  EXPECT_EQ(Str(MessageFileName(1, ".IDX")), "D:MSGKVMSG01.IDX");
}

// Eight is a least width: 999999 takes seven characters and gets one space, while 12345678 takes
// ten and stays whole. Digits above the millions get no comma.
TEST(StatisticsNumber, RightAlignsInEightAndNeverCuts) {
  const std::pair<int32_t, const char*> cases[] = {
      {0, "       0"},          {999, "     999"},         {1000, "   1,000"},
      {999999, " 999,999"},     {1234567, "1,234,567"},    {12345678, "12,345,678"},
      {1000000000, "1000,000,000"},
  };
  for (const auto& [value, shown] : cases) EXPECT_EQ(Str(StatisticsNumber(value)), shown) << value;
}
}  // namespace

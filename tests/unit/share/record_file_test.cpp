// Record files: whole records, block reads into far memory, and the fatal
// end of every failure that no caller handles.
#include "share/record_file.h"

#include <gtest/gtest.h>

#include <string>

#include "share/open_mode.h"
#include "share/shared_access.h"
#include "support/fake_platform.h"
#include "support/memory_blocks.h"
#include "support/temp_tree.h"

using namespace testing_support;

namespace {

class RecordFiles : public ::testing::Test {
 protected:
  RecordFiles() {
    // Five 16-byte index entries and a partial sixth.
    std::string entries;
    for (char c = 'a'; c <= 'e'; ++c) entries += std::string(16, c);
    tree.Write("kvmsg01.idx", entries + "tail");
    tree.EnterDirectory("");
    AssignRecordFile(file, "KVMSG01.IDX");
    SetShareMode(ShareKind::ReadDenyNone);
    EXPECT_EQ(OpenRecordFile(file, 16), DosResult::Success);
    SetShareMode(ShareKind::ReadWrite);
  }
  FakePlatform platform;
  TempTree tree;
  RecordFile file;
};

TEST_F(RecordFiles, BlocksHoldOnlyWholeRecords) {
  EXPECT_EQ(RecordCount(file), 5u);
  FarPointer block;
  ASSERT_EQ(AllocateFilledBlock(3 * 16, 0, block), DosResult::Success);
  EXPECT_EQ(ReadRecordsFar(file, block, 3), 3);
  EXPECT_EQ(FarReadByte(FarPointer{block.segment, static_cast<uint16_t>(block.offset + 47)}), 'c');
  EXPECT_FALSE(AtEndOfFile(file));
  EXPECT_EQ(ReadRecordsFar(file, block, 3), 2) << "the partial entry is not a record";
  EXPECT_TRUE(AtEndOfFile(file));
  EXPECT_EQ(ReleaseBlock(block), DosResult::Success);
  CloseRecordFile(file);
}

TEST_F(RecordFiles, APartRecordAfterTheLastWholeOneIsAtTheEnd) {
  SeekRecord(file, 4);
  EXPECT_FALSE(AtEndOfFile(file));
  SeekRecord(file, 5);
  EXPECT_TRUE(AtEndOfFile(file)) << "only the partial entry is left";
  CloseRecordFile(file);
}

TEST_F(RecordFiles, SeekingPlacesTheNextRead) {
  char record[16];
  SeekRecord(file, 3);
  EXPECT_EQ(ReadRecord(file, record), DosResult::Success);
  EXPECT_EQ(record[0], 'd');
  SeekRecord(file, 5);
  EXPECT_EQ(ReadRecord(file, record), DosResult::ReadPastEnd);
  CloseRecordFile(file);
}

// Record 2^28 of 16-byte records would start at 2^32: past the end, not
// record 0 again (a huge UserNumber must not read another caller's entry).
TEST_F(RecordFiles, ARecordBeyondFourGigabytesIsPastTheEnd) {
  char record[16];
  for (uint32_t number : {0x10000000u, 0x10000003u, 0xFFFFFFFFu}) {
    SeekRecord(file, number);
    EXPECT_EQ(ReadRecord(file, record), DosResult::ReadPastEnd) << number;
  }
  CloseRecordFile(file);
}

TEST_F(RecordFiles, AFailedCloseOrSeekEndsTheRunWithItsResult) {
  CloseRecordFile(file);
  EXPECT_EQ(FakePlatform::RunUntilEnd([&] { CloseRecordFile(file); }), 6);
  EXPECT_EQ(FakePlatform::RunUntilEnd([&] { SeekRecord(file, 1); }), 6);
  EXPECT_EQ(FakePlatform::RunUntilEnd([&] { AtEndOfFile(file); }), 6);
}

}  // namespace

/*
 * Checks the allocation and release of filled memory blocks against a small hosted DOS arena. The
 * fixture resets the arena around each test, and some tests reset it again to get a known layout
 * or less memory. Blocks are then allocated, filled and released through FarPointers, and the
 * tests look at the result codes, the segments and the arena's bytes.
 */
#include "support/memory_blocks.h"

#include <gtest/gtest.h>

#include "platform/dos_memory.h"
#include "platform/hosted/dos/memory_arena.h"
#include "support/fake_platform.h"

namespace {

class MemoryBlocks : public ::testing::Test {
 protected:
  void SetUp() override { hosted::ResetDosMemory(400); }
  void TearDown() override { hosted::ResetDosMemory(400); }
  testing_support::FakePlatform platform;
};

struct RoundingCase {
  int32_t bytes;
  uint16_t paragraphs;
};

TEST_F(MemoryBlocks, ByteCountsAreRoundedUpToWholeParagraphs) {
  // A paragraph is 16 bytes: 17 bytes need two, and 65535 need 4096, since 4095 paragraphs hold
  // only 65520.
  for (RoundingCase c : {RoundingCase{40000, 2500}, {128, 8}, {17, 2}, {16, 1}, {1, 1}, {65535, 4096}}) {
    // Starting from an empty arena puts the two blocks next to each other, so the distance between
    // their segments measures the first one's size.
    hosted::ResetDosMemory(400);
    FarPointer block, next;
    EXPECT_EQ(AllocateFilledBlock(c.bytes, 0, block), DosResult::Success);
    EXPECT_EQ(AllocateFilledBlock(16, 0, next), DosResult::Success);
    EXPECT_EQ(block.offset, 0);
    // Each block is preceded by its one-paragraph header.
    EXPECT_EQ(next.segment - block.segment, c.paragraphs + 1) << c.bytes;
  }
}

TEST_F(MemoryBlocks, FillsExactlyTheBytesAskedFor) {
  FarPointer first, block;
  // Leaves a known pattern behind. The 17 bytes asked for below also take two paragraphs and land
  // in the same place, so bytes 17 to 31 must still hold 0x55.
  ASSERT_EQ(AllocateFilledBlock(32, 0x55, first), DosResult::Success);
  ASSERT_EQ(ReleaseBlock(first), DosResult::Success);
  ASSERT_EQ(AllocateFilledBlock(17, 0xAB, block), DosResult::Success);
  ASSERT_FALSE(IsNull(block));
  const uint8_t* bytes = hosted::ArenaAddress(block.segment, 0);
  for (int i = 0; i < 17; ++i) EXPECT_EQ(bytes[i], 0xAB) << i;
  for (int i = 17; i < 32; ++i) EXPECT_EQ(bytes[i], 0x55) << i;
}

TEST_F(MemoryBlocks, ShortMemoryGivesTheNullPointerAndCode8) {
  hosted::ResetDosMemory(1);  // 64 paragraphs: one header and 63 free
  FarPointer block{0x1234, 0};
  EXPECT_EQ(AllocateFilledBlock(40000, 0, block), DosResult::InsufficientMemory);
  EXPECT_TRUE(IsNull(block));
  uint16_t size = 99, segment = 0x1234;
  // One paragraph more than is free: the refusal reports the largest size available, 63, and
  // leaves the segment as it was.
  EXPECT_EQ(DosAllocate(64, size, segment), DosResult::InsufficientMemory);
  EXPECT_EQ(size, 63);
  EXPECT_EQ(segment, 0x1234);
  // The earlier refusals used nothing up: the 8 paragraphs needed here still fit.
  EXPECT_EQ(AllocateFilledBlock(128, 0, block), DosResult::Success);
  EXPECT_FALSE(IsNull(block));
}

TEST_F(MemoryBlocks, ReleasingTwiceFreesOnceThenGivesCode9) {
  FarPointer block;
  ASSERT_EQ(AllocateFilledBlock(128, 0, block), DosResult::Success);
  EXPECT_EQ(ReleaseBlock(block), DosResult::Success);
  EXPECT_TRUE(IsNull(block));
  EXPECT_EQ(ReleaseBlock(block), DosResult::InvalidBlockAddress);
  EXPECT_TRUE(IsNull(block));
}

TEST_F(MemoryBlocks, ARefusedReleaseStillClearsThePointer) {
  FarPointer block;
  ASSERT_EQ(AllocateFilledBlock(128, 0, block), DosResult::Success);
  // One paragraph past the block's start, where no header precedes it. The real block stays
  // allocated, as its own release below shows.
  FarPointer wrong{static_cast<uint16_t>(block.segment + 1), 0};
  EXPECT_EQ(ReleaseBlock(wrong), DosResult::InvalidBlockAddress);
  EXPECT_TRUE(IsNull(wrong));
  EXPECT_EQ(ReleaseBlock(block), DosResult::Success);
}

TEST_F(MemoryBlocks, ADamagedMemoryChainGivesCode7) {
  FarPointer block, more;
  ASSERT_EQ(AllocateFilledBlock(16, 0, block), DosResult::Success);
  // The block holds 16 bytes, so the 17th falls on the first byte of the next header. From then on
  // both allocating and releasing fail, and both still leave a null pointer.
  FarFill(block, 0xFF, 17);  // the program ran past its block
  EXPECT_EQ(AllocateFilledBlock(128, 0, more), DosResult::MemoryBlocksDestroyed);
  EXPECT_TRUE(IsNull(more));
  EXPECT_EQ(ReleaseBlock(block), DosResult::MemoryBlocksDestroyed);
  EXPECT_TRUE(IsNull(block));
}

}  // namespace

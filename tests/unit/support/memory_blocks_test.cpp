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
  for (RoundingCase c : {RoundingCase{40000, 2500}, {128, 8}, {17, 2}, {16, 1}, {1, 1}, {65535, 4096}}) {
    hosted::ResetDosMemory(400);
    FarPointer block = AllocateFilledBlock(c.bytes, 0);
    FarPointer next = AllocateFilledBlock(16, 0);
    EXPECT_EQ(MemoryLastError(), 0);
    EXPECT_EQ(block.offset, 0);
    // Each block is preceded by its one-paragraph header.
    EXPECT_EQ(next.segment - block.segment, c.paragraphs + 1) << c.bytes;
  }
}

TEST_F(MemoryBlocks, FillsExactlyTheBytesAskedFor) {
  FarPointer first = AllocateFilledBlock(32, 0x55);
  ReleaseBlock(first);
  FarPointer block = AllocateFilledBlock(17, 0xAB);
  ASSERT_FALSE(IsNull(block));
  const uint8_t* bytes = hosted::ArenaAddress(block.segment, 0);
  for (int i = 0; i < 17; ++i) EXPECT_EQ(bytes[i], 0xAB) << i;
  for (int i = 17; i < 32; ++i) EXPECT_EQ(bytes[i], 0x55) << i;
}

TEST_F(MemoryBlocks, ShortMemoryGivesTheNullPointerAndCode8) {
  hosted::ResetDosMemory(1);  // 64 paragraphs: one header and 63 free
  EXPECT_TRUE(IsNull(AllocateFilledBlock(40000, 0)));
  EXPECT_EQ(MemoryLastError(), 8);
  uint16_t size = 99, segment = 0x1234;
  EXPECT_EQ(DosAllocate(64, size, segment), 8);
  EXPECT_EQ(size, 63);
  EXPECT_EQ(segment, 0x1234);
  // A later success clears the code.
  EXPECT_FALSE(IsNull(AllocateFilledBlock(128, 0)));
  EXPECT_EQ(MemoryLastError(), 0);
}

TEST_F(MemoryBlocks, ReleasingTwiceFreesOnceThenGivesCode9) {
  FarPointer block = AllocateFilledBlock(128, 0);
  ReleaseBlock(block);
  EXPECT_EQ(MemoryLastError(), 0);
  EXPECT_TRUE(IsNull(block));
  ReleaseBlock(block);
  EXPECT_EQ(MemoryLastError(), 9);
  EXPECT_TRUE(IsNull(block));
}

TEST_F(MemoryBlocks, ARefusedReleaseStillClearsThePointer) {
  FarPointer block = AllocateFilledBlock(128, 0);
  FarPointer wrong{static_cast<uint16_t>(block.segment + 1), 0};
  ReleaseBlock(wrong);
  EXPECT_EQ(MemoryLastError(), 9);
  EXPECT_TRUE(IsNull(wrong));
  ReleaseBlock(block);
  EXPECT_EQ(MemoryLastError(), 0);
}

TEST_F(MemoryBlocks, ADamagedMemoryChainGivesCode7) {
  FarPointer block = AllocateFilledBlock(16, 0);
  FarFill(block, 0xFF, 17);  // the program ran past its block
  EXPECT_TRUE(IsNull(AllocateFilledBlock(128, 0)));
  EXPECT_EQ(MemoryLastError(), 7);
  ReleaseBlock(block);
  EXPECT_EQ(MemoryLastError(), 7);
  EXPECT_TRUE(IsNull(block));
}

}  // namespace

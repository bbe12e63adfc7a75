// The hosted DOS memory arena behaves like conventional memory.
#include "platform/dos_memory.h"

#include <gtest/gtest.h>

#include "platform/far_memory.h"
#include "platform/hosted/dos/memory_arena.h"

namespace {

class DosMemoryArena : public ::testing::Test {
 protected:
  void SetUp() override { hosted::ResetDosMemory(1); }  // 63 free paragraphs
  void TearDown() override { hosted::ResetDosMemory(400); }

  uint16_t Allocate(uint16_t paragraphs) {
    uint16_t size = 0, segment = 0;
    EXPECT_EQ(DosAllocate(paragraphs, size, segment), DosResult::Success) << paragraphs;
    EXPECT_EQ(size, paragraphs);
    return segment;
  }

  // The largest free block, as a refused allocation reports it.
  uint16_t LargestFree() {
    uint16_t size = 0, segment = 0;
    EXPECT_EQ(DosAllocate(0xFFFF, size, segment), DosResult::InsufficientMemory);
    return size;
  }
};

TEST_F(DosMemoryArena, BlocksFollowOneAnotherEachAfterItsHeader) {
  uint16_t a = Allocate(10);
  uint16_t b = Allocate(5);
  EXPECT_EQ(a, hosted::ArenaBaseSegment + 1);
  EXPECT_EQ(b, a + 11);
  EXPECT_EQ(LargestFree(), 63 - 10 - 1 - 5 - 1);
}

TEST_F(DosMemoryArena, FirstFitTakesTheFirstFreeBlockBigEnough) {
  uint16_t a = Allocate(10);
  Allocate(5);
  uint16_t c = Allocate(20);
  Allocate(5);
  EXPECT_EQ(DosRelease(a), DosResult::Success);
  EXPECT_EQ(DosRelease(c), DosResult::Success);
  EXPECT_EQ(Allocate(15), c);  // the freed 10 is too small
  EXPECT_EQ(Allocate(4), a);   // first fit, not best fit
}

// A freed block joins the free one before it and the free one after it.
TEST_F(DosMemoryArena, FreedNeighboursMergeIntoOneBlock) {
  uint16_t a = Allocate(10);
  uint16_t b = Allocate(10);
  uint16_t c = Allocate(10);
  Allocate(30);  // the rest of the arena
  EXPECT_EQ(DosRelease(a), DosResult::Success);
  EXPECT_EQ(DosRelease(c), DosResult::Success);
  EXPECT_EQ(LargestFree(), 10);
  EXPECT_EQ(DosRelease(b), DosResult::Success);
  EXPECT_EQ(LargestFree(), 32);
  EXPECT_EQ(Allocate(32), a);  // three blocks and the two headers between them
}

TEST_F(DosMemoryArena, RefusalReportsTheLargestFreeBlockAndKeepsTheSegment) {
  uint16_t a = Allocate(30);
  Allocate(20);  // leaves 11 free at the end
  EXPECT_EQ(DosRelease(a), DosResult::Success);
  uint16_t size = 0, segment = 0x4321;
  EXPECT_EQ(DosAllocate(40, size, segment), DosResult::InsufficientMemory);
  EXPECT_EQ(size, 30);
  EXPECT_EQ(segment, 0x4321);
}

TEST_F(DosMemoryArena, ReleasingAnythingButAUsedBlockGivesCode9) {
  uint16_t a = Allocate(10);
  EXPECT_EQ(DosRelease(a + 1), DosResult::InvalidBlockAddress);
  EXPECT_EQ(DosRelease(0), DosResult::InvalidBlockAddress);
  EXPECT_EQ(DosRelease(a), DosResult::Success);
  EXPECT_EQ(DosRelease(a), DosResult::InvalidBlockAddress);
}

TEST_F(DosMemoryArena, AnOverwrittenHeaderGivesCode7) {
  uint16_t a = Allocate(1);
  uint16_t b = Allocate(1);
  FarFill(FarPointer{a, 0}, 0, 17);  // one byte into the next block's header
  uint16_t size = 99, segment = 0x4321;
  EXPECT_EQ(DosAllocate(1, size, segment), DosResult::MemoryBlocksDestroyed);
  EXPECT_EQ(size, 0);
  EXPECT_EQ(segment, 0x4321);
  EXPECT_EQ(DosRelease(b), DosResult::MemoryBlocksDestroyed);
}

}  // namespace

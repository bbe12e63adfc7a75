// Far pointers to the program's own data on the virtual PC: each run has an
// address of its own below the DOS memory arena, far accesses reach the
// object itself, and one past its end is a fault of the program.
#include <gtest/gtest.h>

#include "platform/far_memory.h"
#include "platform/hosted/dos/memory_arena.h"

namespace {

uint8_t first[40];
uint8_t second[16];

TEST(FarMemory, TheProgramsDataIsReachedAtAFarAddressOfItsOwn) {
  FarPointer one = FarAddressOf(first, sizeof first);
  FarPointer two = FarAddressOf(second, sizeof second);
  EXPECT_LT(one.segment, hosted::ArenaBaseSegment);
  EXPECT_LT(two.segment, hosted::ArenaBaseSegment);
  EXPECT_NE(one.segment, two.segment);
  EXPECT_EQ(FarAddressOf(first, sizeof first).segment, one.segment);  // asked again, the same
  FarWriteByte(FarPointer{one.segment, 39}, 'z');
  EXPECT_EQ(first[39], 'z');
  second[3] = 'q';
  EXPECT_EQ(FarReadByte(FarPointer{two.segment, 3}), 'q');
  FarFill(one, '-', sizeof first);
  EXPECT_EQ(first[0], '-');
  EXPECT_EQ(second[0], 0);  // a fill of the first run stays in it
}

TEST(FarMemoryDeathTest, AnAccessPastTheObjectStopsTheProgram) {
  FarPointer one = FarAddressOf(first, sizeof first);
  EXPECT_DEATH(FarWriteByte(FarPointer{one.segment, sizeof first}, 0), "");
}

}  // namespace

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

// An access to the arena reaches its last byte, and one past it, or past
// the end of its segment (its offset would wrap round), is a fault too.
TEST(FarMemoryDeathTest, AnAccessPastTheArenaOrItsSegmentStopsTheProgram) {
  hosted::ResetDosMemory(128);  // segments 0x1000 to 0x2FFF
  FarFill(FarPointer{0x2FFF, 0}, 'x', 16);
  EXPECT_EQ(FarReadByte(FarPointer{0x2FFF, 15}), 'x');
  EXPECT_DEATH(FarFill(FarPointer{0x2FFF, 0}, 0, 17), "");
  EXPECT_DEATH(FarFill(FarPointer{0x1000, 0xFFF0}, 0, 32), "");
  hosted::ResetDosMemory(400);
}

}  // namespace

// Far pointers on the hosted platform: the DOS memory arena and the
// program's own data.
#include "platform/far_memory.h"

#include "platform/hosted/dos/far_memory.h"

#include <stdlib.h>
#include <string.h>

#include <vector>

#include "platform/hosted/dos/memory_arena.h"
#include "platform/hosted/pc/idle.h"

namespace hosted {
namespace {

// A run of the program's data with a far address: its paragraphs from
// `segment` on.
struct NearRun {
  uint8_t* bytes;
  uint16_t count;
  uint16_t segment;
};

constexpr uint16_t FirstNearSegment = 0x0100;
std::vector<NearRun> nearRuns;

uint8_t* NearRunBytes(FarPointer pointer, uint16_t count) {
  for (const NearRun& run : nearRuns) {
    if (pointer.segment < run.segment) continue;
    size_t at = static_cast<size_t>(pointer.segment - run.segment) * 16 + pointer.offset;
    if (at + count <= run.count) return run.bytes + at;
  }
  return nullptr;
}

}  // namespace

// A far access outside the arena and the program's runs is a fault of the
// program.
uint8_t* FarBytes(FarPointer pointer, uint16_t count) {
  uint8_t* bytes = pointer.segment < ArenaBaseSegment ? NearRunBytes(pointer, count)
                                                      : ArenaAddress(pointer.segment, pointer.offset, count);
  if (!bytes) abort();
  return bytes;
}

}  // namespace hosted

FarPointer FarAddressOf(void* object, uint16_t count) {
  using hosted::nearRuns;
  for (const hosted::NearRun& run : nearRuns)
    if (run.bytes == object && run.count == count) return FarPointer{run.segment, 0};
  uint16_t segment = hosted::FirstNearSegment;
  if (!nearRuns.empty()) segment = static_cast<uint16_t>(nearRuns.back().segment + (nearRuns.back().count + 15) / 16);
  if (segment + (count + 15) / 16 > hosted::ArenaBaseSegment) abort();
  nearRuns.push_back(hosted::NearRun{static_cast<uint8_t*>(object), count, segment});
  return FarPointer{segment, 0};
}

void FarFill(FarPointer destination, uint8_t value, uint16_t count) {
  memset(hosted::FarBytes(destination, count), value, count);
}

// A program that reads memory by far pointers (a character taken from a
// serial ring, a block of index entries) is working, not waiting: its next
// keyboard polls start a fresh idle run, so characters typed ahead are
// taken at once instead of one run of polls per sleep.
void FarCopyToNear(void* destination, FarPointer source, uint16_t count) {
  hosted::NoteActivity();
  memcpy(destination, hosted::FarBytes(source, count), count);
}

void FarCopyFromNear(FarPointer destination, const void* source, uint16_t count) {
  memcpy(hosted::FarBytes(destination, count), source, count);
}

uint8_t FarReadByte(FarPointer source) {
  hosted::NoteActivity();
  return *hosted::FarBytes(source, 1);
}

void FarWriteByte(FarPointer destination, uint8_t value) { *hosted::FarBytes(destination, 1) = value; }

#include "platform/hosted/dos/memory_arena.h"

#include <stdlib.h>

#include <vector>

namespace hosted {
namespace {

struct Block {
  uint16_t header;      // segment of the block's header paragraph
  uint16_t paragraphs;  // paragraphs after the header
  bool used;
};

std::vector<uint8_t> arenaBytes;
std::vector<Block> chain;
bool started = false;

uint32_t ConfiguredKilobytes() {
  const char* setting = getenv("KVSCAN_DOS_MEMORY_KB");
  if (!setting || !*setting) return 400;
  char* end = nullptr;
  unsigned long kilobytes = strtoul(setting, &end, 10);
  return (*end == '\0' && kilobytes <= 640) ? static_cast<uint32_t>(kilobytes) : 400;
}

void StartOnce() {
  if (!started) ResetDosMemory(ConfiguredKilobytes());
}

// Each header paragraph begins with its signature in the arena's bytes, as a
// DOS memory control block does: 'M', or 'Z' for the last block. A program
// that writes past the end of its block destroys the next one's signature.
uint8_t& Signature(const Block& block) {
  return arenaBytes[static_cast<size_t>(block.header - ArenaBaseSegment) * 16];
}

uint8_t ExpectedSignature(size_t index) { return index + 1 == chain.size() ? 'Z' : 'M'; }

void WriteSignatures() {
  for (size_t i = 0; i < chain.size(); ++i) Signature(chain[i]) = ExpectedSignature(i);
}

bool ChainIntact() {
  for (size_t i = 0; i < chain.size(); ++i)
    if (Signature(chain[i]) != ExpectedSignature(i)) return false;
  return true;
}

void WriteSignature(size_t index) { Signature(chain[index]) = ExpectedSignature(index); }

// Joins the free block at `index` with a free neighbour, as DOS does when it
// walks the chain. No two free blocks are neighbours otherwise (a split
// leaves its free rest beside a used block), so only this block's
// neighbours can join it, and only its signature can change.
void MergeFreeNeighbours(size_t index) {
  if (index + 1 < chain.size() && !chain[index + 1].used) {
    chain[index].paragraphs += chain[index + 1].paragraphs + 1;
    chain.erase(chain.begin() + static_cast<long>(index) + 1);
  }
  if (index > 0 && !chain[index - 1].used) {
    chain[index - 1].paragraphs += chain[index].paragraphs + 1;
    chain.erase(chain.begin() + static_cast<long>(index));
    --index;
  }
  WriteSignature(index);
}

}  // namespace

void ResetDosMemory(uint32_t kilobytes) {
  started = true;
  uint32_t paragraphs = kilobytes * 64;
  arenaBytes.assign(static_cast<size_t>(paragraphs) * 16, 0);
  chain.clear();
  if (paragraphs > 0) chain.push_back(Block{ArenaBaseSegment, static_cast<uint16_t>(paragraphs - 1), false});
  WriteSignatures();
}

void StartDosMemory() { ResetDosMemory(ConfiguredKilobytes()); }

uint8_t* ArenaAddress(uint16_t segment, uint16_t offset, uint16_t count) {
  StartOnce();
  if (segment < ArenaBaseSegment) return nullptr;
  size_t lastOffset = static_cast<size_t>(offset) + (count ? count - 1u : 0u);
  size_t last = static_cast<size_t>(segment - ArenaBaseSegment) * 16 + lastOffset;
  if (lastOffset > 0xFFFF || last >= arenaBytes.size()) return nullptr;
  return &arenaBytes[last - (lastOffset - offset)];
}

DosResult ArenaAllocate(uint16_t paragraphs, uint16_t& size, uint16_t& segment) {
  StartOnce();
  if (!ChainIntact()) {
    size = 0;
    return DosResult::MemoryBlocksDestroyed;
  }
  uint16_t largest = 0;
  for (size_t i = 0; i < chain.size(); ++i) {
    Block& block = chain[i];
    if (block.used) continue;
    if (block.paragraphs >= paragraphs) {
      if (block.paragraphs > paragraphs) {
        Block rest{static_cast<uint16_t>(block.header + 1 + paragraphs),
                    static_cast<uint16_t>(block.paragraphs - paragraphs - 1), false};
        block.paragraphs = paragraphs;
        chain.insert(chain.begin() + static_cast<long>(i) + 1, rest);
        // Only these two can have changed: the rest is new, and the block
        // split was the last one before when the rest is now.
        WriteSignature(i);
        WriteSignature(i + 1);
      }
      chain[i].used = true;
      segment = static_cast<uint16_t>(chain[i].header + 1);
      size = paragraphs;
      return DosResult::Success;
    }
    if (block.paragraphs > largest) largest = block.paragraphs;
  }
  size = largest;
  return DosResult::InsufficientMemory;
}

DosResult ArenaRelease(uint16_t segment) {
  StartOnce();
  if (!ChainIntact()) return DosResult::MemoryBlocksDestroyed;
  for (size_t i = 0; i < chain.size(); ++i) {
    if (chain[i].used && chain[i].header + 1 == segment) {
      chain[i].used = false;
      MergeFreeNeighbours(i);
      return DosResult::Success;
    }
  }
  return DosResult::InvalidBlockAddress;
}

}  // namespace hosted

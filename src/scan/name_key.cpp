#include "scan/name_key.h"

// Bit by bit rather than by table: the key is made once per run, and the
// table would cost a kilobyte of the DOS data segment.
uint32_t NameKey(const Text& text) {
  uint32_t key = 0xFFFFFFFFu;
  for (uint8_t i = 0; i < text.Length(); ++i) {
    key ^= static_cast<uint8_t>(text[i]);
    for (int bit = 0; bit < 8; ++bit) key = (key >> 1) ^ ((key & 1u) ? 0xEDB88320u : 0u);
  }
  return key;
}

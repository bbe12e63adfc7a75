// The message base of one conference: index (.IDX), pointer (.PTR) and
// last-read (.LMR) files, and the little-endian fields the scan reads.
#pragma once
#include <stdint.h>

#include "scan/conference_number.h"
#include "support/counted_string.h"

constexpr uint16_t IndexEntrySize = 16;
constexpr uint16_t PointerRecordSize = 256;
constexpr uint16_t LastReadEntrySize = 4;

// Offsets within an index entry.
constexpr uint8_t FromKeyOffset = 0;
constexpr uint8_t ToKeyOffset = 4;
constexpr uint8_t MessageNumberOffset = 8;
constexpr uint8_t EntryStateOffset = 12;
// An entry whose state has all 32 bits set is not counted as new or as sent.
constexpr uint32_t EntryStateDeleted = 0xFFFFFFFFu;

// Offsets within a pointer record.
constexpr uint8_t SkipFlagOffset = 158;
constexpr uint8_t OldFlagOffset = 159;

// MessagePath + "KVMSG" + the number (two digits below 100) + extension.
Text MessageFileName(ConferenceNumber conference, const char* extension);

inline uint32_t ReadLittle32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// The host's conference table KVMCONF.DAT: who may read each conference.
#pragma once
#include <stdint.h>

#include "platform/far_memory.h"
#include "scan/conference_number.h"

constexpr uint16_t ConferenceRecordSize = 128;
constexpr uint8_t RequiredLevelOffset = 0;
constexpr uint8_t ExactLevelOffset = 44;

// The conference table, written only by its loader.
struct ConferenceTableRecord {
  // One DOS memory block per conference record, indexed 1 to 255.
  FarPointer Blocks[ConferenceMax + 1];
  // Records loaded: those of the file, at most 255 (later ones are ignored).
  ConferenceNumber ConferenceCount;
};
extern const ConferenceTableRecord& ConferenceTable;

void LoadConferenceTable();
// No conference loaded, as at the program's start.
void ResetConferenceTable();
// May the caller (DoorInfo's SecurityLevel) read conference n?
bool HasAccess(ConferenceNumber conference);

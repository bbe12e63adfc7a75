// The caller's own record in KVUSERS.DAT: name, a date and the bitmap of
// queued conferences.
#pragma once
#include <stdint.h>

#include "scan/conference_number.h"
#include "support/counted_string.h"

constexpr uint16_t CallerRecordSize = 315;
constexpr uint8_t CallerDateOffset = 77;
constexpr uint8_t QueuedBitsOffset = 156;


// Reads the record of DoorInfo's UserNumber, insists that its name is
// exactly the caller's, counts the queued conferences. After the table.
void LoadCallerRecord();
bool IsQueued(const uint8_t* record, ConferenceNumber conference);
// IsQueued of the caller's own record.
bool CallerQueued(ConferenceNumber conference);
// Conferences the caller both may read and has queued.
int32_t QueuedCount();
// The first 8 characters (or fewer) of the record's date.
CountedString<8> CallerDate();

/*
 * Reads the caller's record once into a static buffer that the name check, the queue test and the
 * date accessor share. LoadCallerRecord must come before the others and after the conference table
 * is loaded, because it counts over that table; QueuedCount only returns the stored result.
 */
#include "scan/caller_record.h"

#include "host/system_files.h"
#include "logs/unexpected_error.h"
#include "scan/conference_table.h"
#include "share/shared_access.h"
#include "support/door_record.h"

namespace {
uint8_t CallerRecord[CallerRecordSize];
int32_t QueuedConferences = 0;
RecordFile CallerFile;

// A counted string field of the record, cut to the capacity.
template <unsigned N>
CountedString<N> RecordText(uint8_t offset) {
  CountedString<N> text;
  text.Append(reinterpret_cast<const char*>(CallerRecord + offset + 1), CallerRecord[offset]);
  return text;
}

// The first byte is the length, so a name that is only the start of the other fails before
// characters are compared. Case counts.
bool NameMatches() {
  const auto& name = DoorInfo.CallerName;
  if (CallerRecord[0] != name.Length()) return false;
  for (uint8_t i = 0; i < name.Length(); ++i)
    if (static_cast<char>(CallerRecord[1 + i]) != name[i]) return false;
  return true;
}
}  // namespace

void LoadCallerRecord() {
  AssignRecordFile(CallerFile, SystemFiles.DataPath + "KVUSERS.DAT");
  EndRunIfFailed(SharedOpenRetry(CallerFile, CallerRecordSize), "Unable to open user file");
  SeekRecord(CallerFile, static_cast<uint32_t>(DoorInfo.UserNumber));
  EndRunIfFailed(SharedReadRetry(CallerFile, CallerRecord), "Unable to read user file");
  CloseRecordFile(CallerFile);
  if (!NameMatches())
    EndRunForFailure(DosResult::NotDosError, "User name read does not match user name in .DAT file");
  QueuedConferences = 0;
  for (ConferenceNumber conference = 1; conference <= ConferenceTable.ConferenceCount; ++conference)
    if (HasAccess(conference) && CallerQueued(conference)) ++QueuedConferences;
}

bool CallerQueued(ConferenceNumber conference) { return IsQueued(CallerRecord, conference); }

int32_t QueuedCount() { return QueuedConferences; }

bool IsQueued(const uint8_t* record, ConferenceNumber conference) {
  // Bits run from the lowest of each byte: conference 10 is bit 2 of byte 156 + 1 = 157.
  return (record[QueuedBitsOffset + conference / 8] >> (conference % 8)) & 1u;
}

CountedString<8> CallerDate() { return RecordText<8>(CallerDateOffset); }

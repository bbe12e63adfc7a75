#include "scan/conference_table.h"

#include "host/door_info.h"
#include "logs/unexpected_error.h"
#include "share/shared_access.h"
#include "support/memory_blocks.h"

namespace {
ConferenceTableRecord Table;
RecordFile ConferenceFile;
uint8_t RecordBuffer[ConferenceRecordSize];

void LoadConferenceRecord(ConferenceNumber conference) {
  FarPointer& block = Table.Blocks[conference];
  // A refused buffer is reported as a failure that is no DOS error,
  // whatever DOS gave.
  if (Failed(AllocateFilledBlock(ConferenceRecordSize, 0, block)))
    EndRunForFailure(DosResult::NotDosError, "Unable to allocate confernece buffer");
  EndRunIfFailed(SharedReadRetry(ConferenceFile, RecordBuffer), "Unable to read mconf file");
  FarCopyFromNear(block, RecordBuffer, ConferenceRecordSize);
}
}  // namespace

const ConferenceTableRecord& ConferenceTable = Table;

void LoadConferenceTable() {
  AssignRecordFile(ConferenceFile, DoorInfo.SystemDir + "KVMCONF.DAT");
  EndRunIfFailed(SharedOpenRetry(ConferenceFile, ConferenceRecordSize), "Unable to open conference file");
  // The count is of the records loaded, not of the file's size at the open:
  // another node may cut the file while a locked record is waited for.
  // Records beyond the 255th have no place in the table and are ignored.
  Table.ConferenceCount = 0;
  while (Table.ConferenceCount < ConferenceMax && !AtEndOfFile(ConferenceFile)) {
    LoadConferenceRecord(static_cast<ConferenceNumber>(Table.ConferenceCount + 1));
    ++Table.ConferenceCount;
  }
  CloseRecordFile(ConferenceFile);
}

void ResetConferenceTable() { Table = ConferenceTableRecord{}; }

bool HasAccess(ConferenceNumber conference) {
  FarPointer record = Table.Blocks[conference];
  uint16_t stored = static_cast<uint16_t>(FarReadByte(FarPointer{record.segment, RequiredLevelOffset}) |
                                          FarReadByte(FarPointer{record.segment, RequiredLevelOffset + 1}) << 8);
  int32_t required = static_cast<int16_t>(stored);
  bool exact = FarReadByte(FarPointer{record.segment, ExactLevelOffset}) != 0;
  return exact ? required == DoorInfo.SecurityLevel : required <= DoorInfo.SecurityLevel;
}

// Files of fixed-size records on DOS handles.
#include "share/record_file.h"

#include "share/open_mode.h"
#include "support/exit_chain.h"

namespace {

uint32_t Position(RecordFile& file, DosSeekOrigin origin, int32_t distance) {
  uint32_t position = 0;
  EndIfIoFailed(DosMoveFilePointer(file.handle, origin, distance, position), "seek in", file.name);
  return position;
}

uint32_t FileSize(RecordFile& file) {
  uint32_t here = Position(file, SeekFromCurrent, 0);
  uint32_t size = Position(file, SeekFromEnd, 0);
  Position(file, SeekFromStart, static_cast<int32_t>(here));
  return size;
}

}  // namespace

void AssignRecordFile(RecordFile& file, const Text& name) {
  file.name = name;
  file.isOpen = false;
}

DosResult OpenRecordFile(RecordFile& file, uint16_t recordSize) {
  char name[Text::Capacity + 1];
  file.name.CopyTerminated(name, sizeof name);
  DosResult result = DosOpenFile(name, OpenMode(), file.handle);
  file.isOpen = !Failed(result);
  file.recordSize = recordSize;
  return result;
}

DosResult ReadRecord(RecordFile& file, void* record) {
  uint16_t done = 0;
  DosResult result = DosReadFile(file.handle, record, file.recordSize, done);
  if (Failed(result)) return result;
  return done == file.recordSize ? DosResult::Success : DosResult::ReadPastEnd;
}

uint16_t ReadRecordsFar(RecordFile& file, FarPointer buffer, uint16_t maxRecords) {
  uint16_t done = 0;
  uint16_t bytes = static_cast<uint16_t>(maxRecords * file.recordSize);
  EndIfIoFailed(DosReadFileFar(file.handle, buffer, bytes, done), "read", file.name);
  return static_cast<uint16_t>(done / file.recordSize);
}

uint32_t RecordCount(RecordFile& file) { return FileSize(file) / file.recordSize; }

// A record whose position lies beyond the 32-bit file positions is past
// the end of any file: its position must not wrap round to an early record.
void SeekRecord(RecordFile& file, uint32_t record) {
  if (file.recordSize != 0 && record > 0xFFFFFFFFu / file.recordSize) {
    Position(file, SeekFromEnd, 0);
    return;
  }
  Position(file, SeekFromStart, static_cast<int32_t>(record * file.recordSize));
}

// Counted in whole records: a part record after the last whole one is not a
// record, so it does not keep the file from its end.
bool AtEndOfFile(RecordFile& file) {
  return Position(file, SeekFromCurrent, 0) / file.recordSize >= RecordCount(file);
}

void CloseRecordFile(RecordFile& file) {
  file.isOpen = false;
  EndIfIoFailed(DosCloseFile(file.handle), "close", file.name);
}

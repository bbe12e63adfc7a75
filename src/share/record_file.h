// Files of fixed-size records on DOS handles. Opens and record reads give
// their result to the caller; every other operation that fails (seek, size,
// block read, end test, close) is a fatal I/O error.
#pragma once
#include <stdint.h>

#include "platform/dos_files.h"
#include "platform/far_memory.h"
#include "support/counted_string.h"

struct RecordFile {
  Text name;
  DosHandle handle = 0;
  uint16_t recordSize = 0;
  bool isOpen = false;
};

// Read past the end of the file (fewer bytes than a record).
constexpr uint16_t ReadPastEndResult = 100;

void AssignRecordFile(RecordFile& file, const Text& name);
// Opens with OpenMode; the DOS result.
uint16_t OpenRecordFile(RecordFile& file, uint16_t recordSize);
// Reads one whole record at the current position; 0, a DOS result, or
// ReadPastEndResult.
uint16_t ReadRecord(RecordFile& file, void* record);
// Reads up to `maxRecords` whole records into far memory; the number read.
uint16_t ReadRecordsFar(RecordFile& file, FarPointer buffer, uint16_t maxRecords);
uint32_t RecordCount(RecordFile& file);
void SeekRecord(RecordFile& file, uint32_t record);
bool AtEndOfFile(RecordFile& file);
void CloseRecordFile(RecordFile& file);

// Files of fixed-size records on DOS handles. Opens and record reads give
// their result to the caller; every other operation that fails (seek, size,
// block read, end test, close) is a fatal I/O error.
#pragma once
#include <stdint.h>

#include "platform/dos_files.h"
#include "platform/dos_result.h"
#include "platform/far_memory.h"
#include "support/counted_string.h"

struct RecordFile {
  Text name;
  DosHandle handle = 0;
  uint16_t recordSize = 0;
  bool isOpen = false;
};

void AssignRecordFile(RecordFile& file, const Text& name);
// Opens with OpenMode.
DosResult OpenRecordFile(RecordFile& file, uint16_t recordSize);
// Reads one whole record at the current position; ReadPastEnd when the
// file holds less than a record there.
DosResult ReadRecord(RecordFile& file, void* record);
// Reads up to `maxRecords` whole records into far memory; the number read.
uint16_t ReadRecordsFar(RecordFile& file, FarPointer buffer, uint16_t maxRecords);
uint32_t RecordCount(RecordFile& file);
void SeekRecord(RecordFile& file, uint32_t record);
bool AtEndOfFile(RecordFile& file);
void CloseRecordFile(RecordFile& file);

#include "scan/conference_scan.h"

#include "logs/unexpected_error.h"
#include "platform/far_memory.h"
#include "scan/caller_record.h"
#include "scan/message_files.h"
#include "scan/run_state.h"
#include "share/shared_access.h"
#include "support/door_record.h"
#include "support/format.h"
#include "support/memory_blocks.h"
#include "support/screen_writes.h"
#include "terminal/screen.h"
#include "terminal/writer.h"

namespace {
constexpr uint16_t BlockEntries = 2500;
constexpr uint16_t BlockBytes = BlockEntries * IndexEntrySize;
// Entries copied from the far block to near memory at a time.
constexpr uint16_t ChunkEntries = 32;

bool FirstScan = true;
uint8_t ProgressColumn = 1;

RecordFile IndexFile;
RecordFile PointerFile;
RecordFile LastReadFile;
uint8_t Chunk[ChunkEntries * IndexEntrySize];
uint8_t PointerRecord[PointerRecordSize];
uint8_t LastReadEntry[LastReadEntrySize];

// What one conference's scan needs for every entry.
struct EntryScan {
  ConferenceNumber conference;
  bool queued;
  int32_t lastRead;
  uint32_t entryCount;
  bool firstNew;
  uint32_t callerKey;
};
EntryScan Current;

// The name is made in a frame of its own, which is gone before the file
// opens (the open's failure report is the deepest stack on DOS).
void NameMessageFile(RecordFile& file, ConferenceNumber conference, const char* extension) {
  AssignRecordFile(file, MessageFileName(conference, extension));
}

void OpenMessageFile(RecordFile& file, ConferenceNumber conference, const char* extension,
                     uint16_t recordSize, const char* failure) {
  NameMessageFile(file, conference, extension);
  EndRunIfFailed(SharedOpenRetry(file, recordSize), failure);
}

void WriteProgress(ConferenceNumber conference) {
  CommPort port = CallerPort();
  if (FirstScan) {
    FirstScan = false;
    WriteBoth(port, ScanSelection() == ScanChoice::Queued ? "\r\nSearching Queued Conference #"
                                         : "\r\nSearching Conference #");
    if (port != 0) RestoreScreenArea(1, 1, 1, 80, 4, 1, 1);
    ProgressColumn = CursorColumn();
  }
  uint8_t column = CursorColumn();
  if (column > ProgressColumn) WriteBoth(port, RepeatChar(column - ProgressColumn, '\b'));
  WriteBoth(port, IntToDecimal(conference));
}

int32_t ReadLastRead(ConferenceNumber conference) {
  OpenMessageFile(LastReadFile, conference, ".LMR", LastReadEntrySize, "Unable to open Indx file");
  SeekRecord(LastReadFile, static_cast<uint32_t>(DoorInfo.UserNumber));
  EndRunIfFailed(SharedReadRetry(LastReadFile, LastReadEntry), "Unable to read last message read");
  CloseRecordFile(LastReadFile);
  return static_cast<int32_t>(ReadLittle32(LastReadEntry));
}

void AddNew(int32_t count) { CountNewMessages(count, Current.queued); }

// The mail to the caller at index position p (from 1): new, old or skipped.
// The pointer file's name is the conference's (ScanConference).
void TallyMailToCaller(int32_t position, ConferenceNumber conference) {
  EndRunIfFailed(SharedOpenRetry(PointerFile, PointerRecordSize), "Unable to open message pointer");
  SeekRecord(PointerFile, static_cast<uint32_t>(position - 1));
  EndRunIfFailed(SharedReadRetry(PointerFile, PointerRecord), "Unable to read message ptr file");
  CloseRecordFile(PointerFile);
  if (PointerRecord[SkipFlagOffset] == 0) CountMailToCaller(conference, PointerRecord[OldFlagOffset] != 0);
}

// The entries after the first new one count as new by their places; the
// deleted ones among them are taken off again. What is the same for the
// whole conference is read once, and the counts of a block are kept in
// locals, so the loop over the entries calls nothing but for a mail to the
// caller.
void CountBlock(FarPointer block, uint16_t entries, int32_t firstPosition) {
  const uint32_t callerKey = Current.callerKey;
  const int32_t lastRead = Current.lastRead;
  bool firstNew = Current.firstNew;
  int32_t deletedNew = 0;
  uint16_t fromCaller = 0;
  for (uint16_t done = 0; done < entries;) {
    uint16_t count = entries - done < ChunkEntries ? entries - done : ChunkEntries;
    FarCopyToNear(Chunk, FarPointer{block.segment, static_cast<uint16_t>(done * IndexEntrySize)},
                  count * IndexEntrySize);
    for (uint16_t i = 0; i < count; ++i) {
      const uint8_t* entry = Chunk + i * IndexEntrySize;
      int32_t number = static_cast<int32_t>(ReadLittle32(entry + MessageNumberOffset));
      bool deleted = ReadLittle32(entry + EntryStateOffset) == EntryStateDeleted;
      int32_t position = firstPosition + done + i;
      if (firstNew && number >= lastRead) [[unlikely]] {
        firstNew = false;
        AddNew(static_cast<int32_t>(Current.entryCount) - position + (number != lastRead ? 1 : 0));
      }
      // An entry before the first new one is below the last read.
      if (deleted) [[unlikely]] deletedNew += number > lastRead;
      else if (ReadLittle32(entry + FromKeyOffset) == callerKey) [[unlikely]] ++fromCaller;
      if (ReadLittle32(entry + ToKeyOffset) == callerKey) [[unlikely]] TallyMailToCaller(position, Current.conference);
    }
    done += count;
  }
  Current.firstNew = firstNew;
  if (deletedNew) AddNew(-deletedNew);
  CountMessagesFromCaller(fromCaller);
}

// A refused buffer is reported as a failure that is no DOS error, whatever
// DOS gave.
FarPointer TakeIndexBuffer() {
  FarPointer block;
  if (Failed(AllocateBlock(BlockBytes, block)))
    EndRunForFailure(DosResult::NotDosError, "Unable to allocate index file buffer");
  return block;
}

void ReleaseIndexBuffer(FarPointer& block) {
  EndRunIfFailed(ReleaseBlock(block), "Memory free error! on Dfile! forward");
}
}  // namespace

void RestartProgressLabel() { FirstScan = true; }

void ScanConference(ConferenceNumber conference) {
  WriteProgress(conference);
  FarPointer block = TakeIndexBuffer();
  Current.conference = conference;
  Current.queued = CallerQueued(conference);
  Current.callerKey = CallerKey();
  Current.lastRead = ReadLastRead(conference);
  NameMessageFile(PointerFile, conference, ".PTR");
  OpenMessageFile(IndexFile, conference, ".IDX", IndexEntrySize, "Unable to open Indx file");
  Current.entryCount = RecordCount(IndexFile);
  CountMessages(static_cast<int32_t>(Current.entryCount));
  Current.firstNew = true;
  for (int32_t firstPosition = 1;; firstPosition += BlockEntries) {
    uint16_t entries = ReadRecordsFar(IndexFile, block, BlockEntries);
    // The block holds what was read and zeros after it: a full read covers
    // it all, so only a short read leaves bytes to clear (the block is
    // taken as DOS gives it).
    if (entries < BlockEntries)
      FarFill(FarPointer{block.segment, static_cast<uint16_t>(entries * IndexEntrySize)}, 0,
              static_cast<uint16_t>(BlockBytes - entries * IndexEntrySize));
    CountBlock(block, entries, firstPosition);
    // A block that is not full reached the end as it then stood: entries
    // another node appends later would continue at the wrong positions (or
    // mid-entry, after a part-written one). A read fills the block unless
    // it meets the end, so a full block short of the entries the file held
    // at the open needs no question about the end: one that another node
    // cut meanwhile ends at the next read, which comes back short. The end
    // is asked about once the blocks reach those entries, and after every
    // block from there, as the file may have grown.
    uint32_t read = static_cast<uint32_t>(firstPosition - 1) + entries;
    if (entries < BlockEntries || (read >= Current.entryCount && AtEndOfFile(IndexFile))) break;
  }
  ReleaseIndexBuffer(block);
  CloseRecordFile(IndexFile);
}

void CountConference(ConferenceNumber conference) {
  OpenMessageFile(IndexFile, conference, ".IDX", IndexEntrySize,
                  "Unable to open message indx for total");
  CountMessages(static_cast<int32_t>(RecordCount(IndexFile)));
  CloseRecordFile(IndexFile);
}

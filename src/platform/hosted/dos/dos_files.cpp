// DOS file handles over POSIX descriptors, with the DOS open modes and
// record locks honoured between processes (platform/hosted/dos/file_sharing.h).
#include "platform/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "platform/hosted/dos/dos_errors.h"
#include "platform/hosted/dos/dos_handles.h"
#include "platform/hosted/dos/dos_names.h"
#include "platform/hosted/dos/file_calls.h"
#include "platform/hosted/dos/far_memory.h"
#include "platform/hosted/dos/file_sharing.h"
#include "platform/hosted/dos/open_file.h"
#include "platform/hosted/dos/pending_writes.h"
#include "platform/hosted/dos/process_state.h"
#include "platform/hosted/pc/machine.h"

namespace {

using hosted::OpenFile;

// Handles 0 to 4 are the standard devices under DOS; files start at 5.
constexpr DosHandle FirstFileHandle = 5;
constexpr int HandleCount = 40;

OpenFile openFiles[HandleCount];

OpenFile* Lookup(DosHandle handle) {
  if (handle < FirstFileHandle || handle >= FirstFileHandle + HandleCount) return nullptr;
  OpenFile& file = openFiles[handle - FirstFileHandle];
  return file.fd >= 0 ? &file : nullptr;
}

int FreeSlot() {
  for (int i = 0; i < HandleCount; ++i)
    if (openFiles[i].fd < 0) return i;
  return -1;
}

bool DecodeSharing(uint8_t sharing, hosted::ShareRequest& request) {
  switch (sharing) {
    case 0:  // compatibility
    case 1:  // deny read and write
      request.deniesReading = request.deniesWriting = true;
      return true;
    case 2:  // deny write
      request.deniesWriting = true;
      return true;
    case 3:  // deny read
      request.deniesReading = true;
      return true;
    case 4:  // deny none
      return true;
    default:
      return false;
  }
}

// DOS files are regular files, and none reaches 4 GiB: its positions are
// 32-bit. Anything else (a directory, FIFO, socket or device) is refused as
// DOS refuses a directory, with 5 (access denied).
constexpr off_t DosFileSizeLimit = off_t{1} << 32;

bool IsDosFile(const struct stat& info) {
  return S_ISREG(info.st_mode) && info.st_size < DosFileSizeLimit;
}

// The sharing locks are read locks, so every descriptor can read: a
// write-only open is made read/write underneath and refuses reads itself.
// (A file that Linux lets this process write but not read cannot be opened.)
// What is not a DOS file is refused before the open, which would wait for a
// FIFO's writer or act on a device; O_NONBLOCK and O_NOCTTY (nothing to a
// regular file) keep one put there meanwhile from doing either, and the
// check after the open (fstat) then refuses it. A path that opened as a DOS
// file before (`seenAsDosFile`) is not looked at first: a FIFO or device
// put there since is in the position of one put there between the look and
// the open, which the flags and the check after the open already deal
// with, so the path is refused just the same, one call sooner.
int OpenDescriptor(const std::string& path, const hosted::ShareRequest& request, int extraFlags,
                   bool seenAsDosFile) {
  struct stat info;
  if (!seenAsDosFile && hosted::CallFile([&] { return stat(path.c_str(), &info); }) == 0 && !IsDosFile(info)) {
    errno = EACCES;
    return -1;
  }
  int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY | extraFlags | (request.writes ? O_RDWR : O_RDONLY);
  return hosted::CallFile([&] { return open(path.c_str(), flags, 0666); });
}

bool FileStatus(int fd, struct stat& info) {
  return hosted::CallFile([&] { return fstat(fd, &info); }) == 0;
}

// The descriptor of `name`, or -1 with errno set, or a DOS error. A name
// opened before opens under the path it had; an existing file is opened
// under its name as written, without the walk that matches names
// regardless of case; a create must walk first, so as not to make a second
// file beside one that differs only by case.
int OpenNamed(const char* name, const hosted::ShareRequest& request, int extraFlags,
              std::string& path, DosResult& error, bool& known) {
  bool creates = extraFlags & O_CREAT;
  known = false;
  const std::string* knownPath = creates ? nullptr : hosted::KnownDosName(name);
  if (knownPath) {
    int fd = OpenDescriptor(*knownPath, request, extraFlags, true);
    known = fd >= 0;
    if (known) return fd;
    hosted::ForgetDosName(name);
  }
  if (!creates && hosted::DosNameAsWritten(name, path)) {
    int fd = OpenDescriptor(path, request, extraFlags, false);
    if (fd >= 0) return fd;
  }
  error = hosted::ResolveDosName(name, path);
  return Failed(error) ? -1 : OpenDescriptor(path, request, extraFlags, false);
}

// Opens the file and takes its sharing mode; the DOS result. What the
// program has written leaves first (the devices settle, as before a wait):
// the lines send at most once in a poll period while the program writes,
// and the files may take a while, so the banner reaches a caller while the
// door reads its files instead of after.
DosResult OpenShared(const char* name, const hosted::ShareRequest& request, int extraFlags,
                    DosHandle& handle) {
  hosted::SettleDevices();
  int slot = FreeSlot();
  if (slot < 0) return DosResult::TooManyOpenFiles;
  std::string path;
  DosResult error = DosResult::Success;
  bool known = false;
  int fd = OpenNamed(name, request, extraFlags, path, error, known);
  if (Failed(error)) return error;
  if (fd < 0) return hosted::DosErrorFromErrno(errno);
  struct stat info;
  if (!FileStatus(fd, info) || !IsDosFile(info)) {
    // Looked at before the next open again, so it is not opened again.
    hosted::ForgetDosName(name);
    hosted::CloseFile(fd);
    return DosResult::AccessDenied;
  }
  if (!hosted::AcquireShareMode(fd, request)) {
    hosted::CloseFile(fd);
    return DosResult::AccessDenied;
  }
  if (!known) hosted::RememberDosName(name, path);
  // A free slot is a fresh OpenFile: DosCloseFile leaves it so.
  OpenFile& file = openFiles[slot];
  file.fd = fd;
  file.canRead = request.reads;
  file.canWrite = request.writes;
  file.holdsWrites = request.writes && request.deniesReading && request.deniesWriting;
  handle = static_cast<DosHandle>(FirstFileHandle + slot);
  return DosResult::Success;
}

// A transfer of `count` bytes at the current position: refused when the
// handle lacks the access or another open holds part of the range locked.
DosResult CheckTransfer(const OpenFile* file, bool allowed, uint16_t count) {
  if (!file) return DosResult::InvalidHandle;
  if (!allowed) return DosResult::AccessDenied;
  bool locked = hosted::RangeLockedByOther(file->fd, file->position, count);
  return locked ? DosResult::AccessDenied : DosResult::Success;
}

DosResult Transfer(OpenFile& file, ssize_t result, uint16_t& done) {
  if (result < 0) return hosted::DosErrorFromErrno(errno);
  done = static_cast<uint16_t>(result);
  file.position += result;
  return DosResult::Success;
}

// Small reads (a text reader's characters, a last-read entry) are served
// from a block read ahead at once, whose record locks are asked about for
// the whole block: a text file costs a system call for each block instead
// of two for each character. When another open holds part of the block
// locked, or the read fails, the small read is made alone as any other
// (false).
constexpr uint16_t SmallTransfer = 16;
constexpr uint16_t ReadAheadBytes = 4096;

bool ReadAhead(OpenFile& file, void* buffer, uint16_t count, uint16_t& done) {
  off_t offset = file.position - file.aheadFrom;
  if (file.ahead.empty() || offset < 0 || offset + count > static_cast<off_t>(file.ahead.size())) {
    file.ahead.clear();
    if (hosted::RangeLockedByOther(file.fd, file.position, ReadAheadBytes)) return false;
    file.ahead.resize(ReadAheadBytes);
    ssize_t got = hosted::ReadFile(file.fd, file.ahead.data(), ReadAheadBytes, file.position);
    file.ahead.resize(got > 0 ? static_cast<size_t>(got) : 0);
    if (got < 0) return false;
    file.aheadFrom = file.position;
    offset = 0;
  }
  size_t available = file.ahead.size() - static_cast<size_t>(offset);
  done = static_cast<uint16_t>(count < available ? count : available);
  memcpy(buffer, file.ahead.data() + offset, done);
  file.position += done;
  return true;
}

// Held writes and an appended text are written before any other use of
// their handle.
DosResult SettleAppend(OpenFile* file) {
  if (!file) return DosResult::Success;
  if (DosResult error = hosted::WriteHeld(*file); Failed(error)) return error;
  return file->appendsText ? hosted::WriteAppended(*file) : DosResult::Success;
}

// At the process's end no held write or appended text stays behind.
bool appendsWrittenAtTheEnd = false;
void WriteEveryAppend() {
  // The process is ending: a refused write has no one left to tell.
  for (OpenFile& file : openFiles) static_cast<void>(SettleAppend(&file));
}

void WriteAppendsAtTheEnd() {
  if (!appendsWrittenAtTheEnd) hosted::AddEndStep(WriteEveryAppend);
  appendsWrittenAtTheEnd = true;
}

// Holds a small write that continues the held ones; false when it cannot.
bool HoldWrite(OpenFile& file, const void* buffer, uint16_t count) {
  if (!file.holdsWrites || count >= SmallTransfer) return false;
  if (file.held.empty()) file.heldFrom = file.position;
  else if (file.position != file.heldFrom + static_cast<off_t>(file.held.size())) return false;
  WriteAppendsAtTheEnd();
  file.held.append(static_cast<const char*>(buffer), count);
  file.position += count;
  return true;
}

}  // namespace

int hosted::HandleDescriptor(uint16_t handle) {
  OpenFile* file = Lookup(handle);
  return file ? file->fd : -1;
}

bool hosted::AnyFileOpenForWriting() {
  for (const OpenFile& file : openFiles)
    if (file.fd >= 0 && file.canWrite) return true;
  return false;
}

DosResult DosOpenFile(const char* name, uint8_t openMode, DosHandle& handle) {
  hosted::PlatformCall();
  uint8_t access = openMode & 0x07;
  hosted::ShareRequest request{access != 1, access != 0, false, false};
  if (access > 2 || (openMode & 0x88) || !DecodeSharing((openMode >> 4) & 0x07, request))
    return DosResult::InvalidAccessCode;
  return OpenShared(name, request, 0, handle);
}

DosResult DosCreateFile(const char* name, DosHandle& handle) {
  hosted::PlatformCall();
  // A created file is open in compatibility mode. The length is cut only
  // once the sharing mode is held, so a file that another process has open
  // is never emptied under it.
  hosted::ShareRequest request{true, true, true, true};
  DosResult error = OpenShared(name, request, O_CREAT, handle);
  if (Failed(error)) return error;
  int fd = hosted::HandleDescriptor(handle);
  if (hosted::CallFile([&] { return ftruncate(fd, 0); }) != 0) {
    error = hosted::DosErrorFromErrno(errno);
    // The truncation's failure is the result; the close only gives the
    // handle back.
    static_cast<void>(DosCloseFile(handle));
  }
  return error;
}

DosResult DosCreateNewFile(const char* name, DosHandle& handle) {
  hosted::PlatformCall();
  hosted::ShareRequest request{true, true, true, true};
  return OpenShared(name, request, O_CREAT | O_EXCL, handle);
}

DosResult DosReadFile(DosHandle handle, void* buffer, uint16_t count, uint16_t& done) {
  hosted::PlatformCall();
  done = 0;
  OpenFile* file = Lookup(handle);
  if (DosResult error = SettleAppend(file); Failed(error)) return error;
  if (file && file->canRead && count < SmallTransfer && ReadAhead(*file, buffer, count, done))
    return DosResult::Success;
  if (DosResult error = CheckTransfer(file, file && file->canRead, count); Failed(error)) return error;
  return Transfer(*file, hosted::ReadFile(file->fd, buffer, count, file->position), done);
}

DosResult DosReadFileFar(DosHandle handle, FarPointer buffer, uint16_t count, uint16_t& done) {
  hosted::PlatformCall();
  done = 0;
  OpenFile* file = Lookup(handle);
  if (DosResult error = SettleAppend(file); Failed(error)) return error;
  if (DosResult error = CheckTransfer(file, file && file->canRead, count); Failed(error)) return error;
  return Transfer(*file, hosted::ReadFile(file->fd, hosted::FarBytes(buffer, count), count, file->position), done);
}

DosResult DosWriteFile(DosHandle handle, const void* buffer, uint16_t count, uint16_t& done) {
  hosted::PlatformCall();
  done = 0;
  OpenFile* file = Lookup(handle);
  if (file) file->ahead.clear();
  if (file && file->appendsText && file->canWrite) {
    file->appended.append(static_cast<const char*>(buffer), count);
    file->position += count;
    done = count;
    return DosResult::Success;
  }
  if (file && HoldWrite(*file, buffer, count)) {
    done = count;
    return DosResult::Success;
  }
  if (DosResult error = SettleAppend(file); Failed(error)) return error;
  if (DosResult error = CheckTransfer(file, file && file->canWrite, count); Failed(error)) return error;
  size_t written = 0;
  int failed = hosted::WriteFile(file->fd, buffer, count, file->position, written);
  return Transfer(*file, failed ? -1 : static_cast<ssize_t>(written), done);
}

DosResult DosMoveFilePointer(DosHandle handle, DosSeekOrigin origin, int32_t distance,
                            uint32_t& position) {
  hosted::PlatformCall();
  OpenFile* file = Lookup(handle);
  if (!file) return DosResult::InvalidHandle;
  if (origin > SeekFromEnd) return DosResult::InvalidFunction;
  if (DosResult error = SettleAppend(file); Failed(error)) return error;
  // From the start the distance is an unsigned 32-bit position, as in DOS.
  off_t moved = static_cast<off_t>(static_cast<uint32_t>(distance));
  if (origin != SeekFromStart) {
    off_t base = file->position;
    if (origin == SeekFromEnd && !hosted::FileSize(file->fd, base)) return hosted::DosErrorFromErrno(errno);
    moved = base + distance;
  }
  // A position beyond 32 bits (a file that grew past 4 GiB once open) has
  // no DOS value: refused as before the start is.
  if (moved < 0 || moved >= DosFileSizeLimit) return hosted::DosErrorFromErrno(EINVAL);
  file->position = moved;
  position = static_cast<uint32_t>(moved);
  return DosResult::Success;
}

DosResult DosCloseFile(DosHandle handle) {
  hosted::PlatformCall();
  OpenFile* file = Lookup(handle);
  if (!file) return DosResult::InvalidHandle;
  DosResult error = SettleAppend(file);
  int fd = file->fd;
  // A fresh OpenFile in the slot, made in place: nothing is copied.
  std::destroy_at(file);
  std::construct_at(file);
  if (hosted::CloseFile(fd) != 0 && !Failed(error)) error = hosted::DosErrorFromErrno(errno);
  return error;
}

void DosAppendingText(DosHandle handle, uint32_t size) {
  hosted::PlatformCall();
  OpenFile* file = Lookup(handle);
  if (!file) return;
  WriteAppendsAtTheEnd();
  file->appendsText = true;
  file->appendFrom = file->position;
  file->sizeBeforeAppend = size;
}

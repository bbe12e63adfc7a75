// The writes a handle holds back, made whole or not at all: an appended
// text at the file's true end (or over the end the program found), and the
// small writes held for a file no other open can see.
#include "platform/hosted/dos/pending_writes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/hosted/dos/dos_errors.h"
#include "platform/hosted/dos/file_calls.h"
#include "platform/hosted/dos/file_sharing.h"

namespace hosted {

bool FileSize(int fd, off_t& size) {
  struct stat info;
  if (hosted::CallFile([&] { return fstat(fd, &info); }) != 0) return false;
  size = info.st_size;
  return true;
}

namespace {

// A descriptor of the handle's own open file that writes at the file's end
// as the file's server sees it (O_APPEND), not where this machine last saw
// it: a network or FUSE file system appends there for an O_APPEND open,
// while a position-free write on a plain descriptor (RWF_APPEND) is placed
// at the size this client has cached. Opened through the handle's
// descriptor, so it is the same file whatever its name now names.
int OpenAppending(int fd) {
  std::string self = "/proc/self/fd/" + std::to_string(fd);
  return hosted::CallFile([&] { return open(self.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY); });
}

// Takes back the part of an entry that went before its write failed, so
// that a log keeps whole entries only: the file is cut back to `start`
// unless it has grown past the part meanwhile (another writer's line
// follows it, and is left as it is).
void TakeBackPart(int fd, off_t start, size_t part) {
  off_t size = 0;
  if (part > 0 && FileSize(fd, size) && size == start + static_cast<off_t>(part))
    static_cast<void>(hosted::CallFile([&] { return ftruncate(fd, start); }));
}

// The text at the file's end, whole or not at all; the handle's position
// after it.
DosResult AppendAtEnd(OpenFile& file, const std::string& text) {
  int appending = OpenAppending(file.fd);
  if (appending < 0) return hosted::DosErrorFromErrno(errno);
  size_t written = 0;
  int failed = hosted::WriteFile(appending, text.data(), text.size(), -1, written);
  int error = errno;
  off_t end = lseek(appending, 0, SEEK_CUR);
  if (failed) TakeBackPart(appending, end - static_cast<off_t>(written), written);
  else file.position = end;
  hosted::CloseFile(appending);
  return failed ? hosted::DosErrorFromErrno(error) : DosResult::Success;
}

// The text over the end the program found, whole or not at all: what it
// wrote over is put back when the write fails.
DosResult WriteOverEnd(OpenFile& file, const std::string& text, off_t start) {
  std::string before(static_cast<size_t>(file.sizeBeforeAppend - start), '\0');
  ssize_t saved = hosted::ReadFile(file.fd, before.data(), before.size(), start);
  if (saved < 0) return hosted::DosErrorFromErrno(errno);
  size_t written = 0;
  if (hosted::WriteFile(file.fd, text.data(), text.size(), start, written) != 0) {
    int error = errno;
    size_t putBack = 0;
    static_cast<void>(hosted::WriteFile(file.fd, before.data(), static_cast<size_t>(saved), start, putBack));
    if (written > before.size()) TakeBackPart(file.fd, file.sizeBeforeAppend, written - before.size());
    return hosted::DosErrorFromErrno(error);
  }
  file.position = start + static_cast<off_t>(written);
  return DosResult::Success;
}

}  // namespace

// Writes an appended text in one call: over the end the program found
// (bytes after a Ctrl-Z) through the handle's own descriptor while the file
// has kept its size, otherwise at the file's end, so a line that a host or
// a node on another machine appended meanwhile is neither written over nor
// cut.
DosResult WriteAppended(OpenFile& file) {
  std::string text;
  text.swap(file.appended);
  file.appendsText = false;
  if (text.empty()) return DosResult::Success;
  off_t size = 0;
  if (!FileSize(file.fd, size)) return hosted::DosErrorFromErrno(errno);
  bool overwrites = file.appendFrom < file.sizeBeforeAppend && size == file.sizeBeforeAppend;
  off_t start = overwrites ? file.appendFrom : size;
  if (hosted::RangeLockedByOther(file.fd, start, static_cast<int64_t>(text.size())))
    return DosResult::AccessDenied;
  return overwrites ? WriteOverEnd(file, text, start) : AppendAtEnd(file, text);
}

// Writes the held small writes in one call.
DosResult WriteHeld(OpenFile& file) {
  if (file.held.empty()) return DosResult::Success;
  std::string bytes;
  bytes.swap(file.held);
  if (hosted::RangeLockedByOther(file.fd, file.heldFrom, static_cast<int64_t>(bytes.size())))
    return DosResult::AccessDenied;
  size_t written = 0;
  if (hosted::WriteFile(file.fd, bytes.data(), bytes.size(), file.heldFrom, written) != 0)
    return hosted::DosErrorFromErrno(errno);
  return DosResult::Success;
}

}  // namespace hosted

#include "platform/hosted/dos/file_sharing.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include "platform/hosted/dos/dos_errors.h"
#include "platform/hosted/dos/file_calls.h"

namespace hosted {
namespace {

enum ShareByte : int64_t { MayRead = 0, MayWrite = 1, DeniesRead = 2, DeniesWrite = 3 };

struct flock Range(short type, int64_t offset, int64_t length) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = offset;
  range.l_len = length;
  return range;
}

// A lock request, made again when a signal interrupts it; the refusal
// (EAGAIN) of a lock taken is the answer, not a reason to wait.
int LockCall(int fd, int command, struct flock& range) {
  return CallFile([&] { return fcntl(fd, command, &range); }, CallAgain(command != F_OFD_SETLK));
}

// A range whose locks cannot be asked about counts as held: refused, and
// tried again as a held one is.
bool HeldByOther(int fd, int64_t offset, int64_t length) {
  struct flock probe = Range(F_WRLCK, offset, length);
  return LockCall(fd, F_OFD_GETLK, probe) != 0 || probe.l_type != F_UNLCK;
}

bool Take(int fd, int64_t offset, int64_t length) {
  struct flock lock = Range(F_RDLCK, offset, length);
  return LockCall(fd, F_OFD_SETLK, lock) == 0;
}

bool FreeOfOthers(int fd, int64_t offset, int64_t length) { return !HeldByOther(fd, offset, length); }

void DropAll(int fd) {
  struct flock all = Range(F_UNLCK, ShareLockBase, 4);
  LockCall(fd, F_OFD_SETLK, all);
}

unsigned Bit(bool set, ShareByte byte) { return set ? 1u << byte : 0u; }

// The share bytes that an open holds.
unsigned HeldBytes(const ShareRequest& request) {
  return Bit(request.reads, MayRead) | Bit(request.writes, MayWrite) |
         Bit(request.deniesReading, DeniesRead) | Bit(request.deniesWriting, DeniesWrite);
}

// The share bytes that no other open may hold.
unsigned OpposedBytes(const ShareRequest& request) {
  return Bit(request.reads, DeniesRead) | Bit(request.writes, DeniesWrite) |
         Bit(request.deniesReading, MayRead) | Bit(request.deniesWriting, MayWrite);
}

// Applies `step` to each run of adjacent share bytes in `bytes`, one fcntl
// for a run rather than one for each byte; false once a step fails.
bool EachRun(int fd, unsigned bytes, bool (*step)(int, int64_t, int64_t)) {
  for (int first = 0; first < 4;) {
    int end = first;
    while (end < 4 && (bytes >> end & 1u)) ++end;
    if (end > first && !step(fd, ShareLockBase + first, end - first)) return false;
    first = end > first ? end : first + 1;
  }
  return true;
}

bool TakeAndAsk(int fd, const ShareRequest& request) {
  bool granted = EachRun(fd, HeldBytes(request), Take) && EachRun(fd, OpposedBytes(request), FreeOfOthers);
  if (!granted) DropAll(fd);
  return granted;
}

// A pause of 50 to 750 microseconds, of a length that differs between two
// processes racing each other. It is no wait of the program, so it is real
// time whatever the time base.
void PauseBeforeAskingAgain() {
  uint64_t mixed = static_cast<uint64_t>(getpid()) * 2654435761u;
  timespec pause{0, static_cast<long>(50 + mixed % 700) * 1000L};
  nanosleep(&pause, nullptr);
}

}  // namespace

bool AcquireShareMode(int fd, const ShareRequest& request) {
  if (TakeAndAsk(fd, request)) return true;
  PauseBeforeAskingAgain();
  return TakeAndAsk(fd, request);
}

bool RangeLockedByOther(int fd, int64_t offset, int64_t length) {
  return length > 0 && HeldByOther(fd, offset, length);
}

DosResult LockRange(int fd, int64_t offset, int64_t length, bool writable) {
  struct flock lock = Range(writable ? F_WRLCK : F_RDLCK, offset, length);
  return LockCall(fd, F_OFD_SETLK, lock) == 0 ? DosResult::Success : DosResult::AccessDenied;
}

}  // namespace hosted

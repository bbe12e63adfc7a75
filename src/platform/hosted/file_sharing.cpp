/*
 * Represents DOS sharing modes and record locks as Linux open-file-description locks, which
 * conflict between separate opens even within one process. An open marks what it does and what it
 * denies on four reserved bytes, then probes for marks of others that contradict it. Data ranges
 * use the same lock calls at the offsets given.
 */
#include "platform/hosted/file_sharing.h"

#include <fcntl.h>

#include "platform/hosted/dos_errors.h"

namespace hosted {
namespace {

enum ShareByte : int64_t { MayRead = 0, MayWrite = 1, DeniesRead = 2, DeniesWrite = 3 };

struct flock Range(short type, int64_t offset, int64_t length) {
  // The zeroed fields matter: open-file-description lock calls require l_pid to be 0.
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = offset;
  range.l_len = length;
  return range;
}

bool HeldByOther(int fd, int64_t offset, int64_t length) {
  struct flock probe = Range(F_WRLCK, offset, length);
  return fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

bool Take(int fd, ShareByte byte) {
  struct flock lock = Range(F_RDLCK, ShareLockBase + byte, 1);
  return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

void DropAll(int fd) {
  struct flock all = Range(F_UNLCK, ShareLockBase, 4);
  fcntl(fd, F_OFD_SETLK, &all);
}

bool OtherHolds(int fd, ShareByte byte) { return HeldByOther(fd, ShareLockBase + byte, 1); }

}  // namespace

bool AcquireShareMode(int fd, const ShareRequest& request) {
  // Taking marks before probing stops two racing opens from both missing each other. A reader
  // denying writes holds bytes 0 and 3; a later writer takes 1, finds 3 held and drops its marks.
  bool taken = (!request.reads || Take(fd, MayRead)) && (!request.writes || Take(fd, MayWrite)) &&
               (!request.deniesReading || Take(fd, DeniesRead)) &&
               (!request.deniesWriting || Take(fd, DeniesWrite));
  bool conflict = !taken || (request.reads && OtherHolds(fd, DeniesRead)) ||
                  (request.writes && OtherHolds(fd, DeniesWrite)) ||
                  (request.deniesReading && OtherHolds(fd, MayRead)) ||
                  (request.deniesWriting && OtherHolds(fd, MayWrite));
  if (conflict) DropAll(fd);
  return !conflict;
}

bool RangeLockedByOther(int fd, int64_t offset, int64_t length) {
  // A length of 0 would mean "to the end of the file" to fcntl, so empty ranges are answered here.
  return length > 0 && HeldByOther(fd, offset, length);
}

uint16_t LockRange(int fd, int64_t offset, int64_t length, bool writable) {
  struct flock lock = Range(writable ? F_WRLCK : F_RDLCK, offset, length);
  return fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 0 : DosAccessDenied;
}

}  // namespace hosted

// DOS file sharing and record locks between Linux processes.
//
// The convention, for any program on Linux that wants to take part (another
// node of this program, a host, a tool): every lock is an open-file-
// description lock (fcntl F_OFD_SETLK / F_OFD_GETLK), so it belongs to one
// open of the file and goes away when that open is closed or its process
// ends. Classic fcntl (F_SETLK) locks of a host are seen the same way.
//
// Open modes. Four bytes far beyond any real file's end, at
// ShareLockBase (2^62) + 0 ... + 3, stand for what an open does:
//   +0 it may read          +1 it may write
//   +2 it denies reading     +3 it denies writing
// An open holds a shared (read) lock on each byte that applies to it: +0
// when it may read, +1 when it may write, and by its sharing mode
//   deny none: none of +2/+3; deny write: +3; deny read: +2;
//   deny read and write: +2 and +3; compatibility mode counts as deny read
//   and write (between processes it excludes every other open).
// Read locks need a descriptor open for reading, so an open that may only
// write holds them on a read/write descriptor of its own.
// It first takes its own locks, then asks (F_OFD_GETLK for a write lock)
// whether another open holds the opposite byte (adjacent bytes are taken,
// and asked about, with one call): reading against +2,
// writing against +3, denying reading against +0, denying writing against
// +1. Any such lock is a sharing conflict: the open drops its locks, fails
// with DOS result 5, and the file is left as it was. Taking before asking
// means two racing opens can never both succeed against each other. So
// that they do not both fail either, an open that meets a conflict lets go,
// waits a moment of its own length (under a millisecond) and asks once
// more before it fails.
//
// Record locks. A locked record is an OFD lock (of either kind) on the
// record's own bytes [offset, offset + length). A read or write that
// overlaps a range that another open holds locked fails with DOS result 5
// and transfers nothing. This program takes no locks on data bytes; the
// tool tools/hold_file.cpp (kvscan_hold) takes both kinds, as a host would.
#pragma once
#include <stdint.h>

#include "platform/dos_result.h"

namespace hosted {

constexpr int64_t ShareLockBase = int64_t{1} << 62;

struct ShareRequest {
  bool reads;
  bool writes;
  bool deniesReading;
  bool deniesWriting;
};

// Takes the open's sharing locks on descriptor `fd` (open for reading);
// false, with nothing held, on a conflict with another open.
bool AcquireShareMode(int fd, const ShareRequest& request);

// True when another open holds a lock overlapping [offset, offset+length).
bool RangeLockedByOther(int fd, int64_t offset, int64_t length);

// Locks [offset, offset+length) for this open, as DOS function 5Ch does:
// 0, or 5 when another open holds part of it.
DosResult LockRange(int fd, int64_t offset, int64_t length, bool writable);

}  // namespace hosted

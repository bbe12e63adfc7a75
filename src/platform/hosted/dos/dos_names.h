// DOS names on the Linux file system.
//
// A drive letter X: stands for the directory named by KVSCAN_DRIVE_X (either
// case of the letter in the name). Backslashes and slashes both separate
// components. A name without a drive is relative to the process's current
// directory; one that begins with a backslash starts at the root of the
// current drive; on any other drive a name starts at the drive's root (only
// the current drive has a current directory). A component that does not exist as written is matched
// without regard to case, as DOS names are; a last component found nowhere
// stays as written, so that a new file gets the name as the program wrote it.
// A drive with no mapping does not exist. On a mapped drive each component
// is kept as DOS keeps it: the name cut to 8 characters and the extension
// to 3, and the characters that DOS refuses refused; a name whose full DOS
// form (drive, directories, name) passes DOS's 128 characters is refused
// with DOS's code, so a host tree gives the same answer on Linux as on DOS.
//
// The current drive is the mapped drive whose directory holds the process's
// current directory (the deepest one when several do). When none does, the
// current drive is the first of C: to Z: without a mapping of its own, and it
// stands for the Linux root "/": the directory it reports then names the same
// files when the program opens them again, and its names are Linux's own.
#pragma once
#include <stdint.h>

#include "platform/dos_result.h"

#include <string>

namespace hosted {

// DOS error 3 (path not found) for an unmapped drive or a missing directory
// on the way, 15 (invalid drive) for a name below the current directory when
// that cannot be found; otherwise 0 and the Linux path in `path`.
DosResult ResolveDosName(const char* name, std::string& path);

// The Linux path of `name` taking every component as written, without
// looking at the disk: when the file opens under it, ResolveDosName would
// have given the same path. False for a name with "." or ".." or on a drive
// that does not exist.
bool DosNameAsWritten(const char* name, std::string& path);

// The host path that a name from a mapped drive's root ("C:\\DIR\\FILE")
// was last opened under, while the drive's variable keeps the value it had
// then: such a name means the same file for as long as the drive map is
// the same, and the program cannot change the map. Nullptr when none is
// known; the path stays as it is until the next RememberDosName or
// ForgetDosName.
const std::string* KnownDosName(const char* name);
// Notes the path that `name` opened under; a name of another kind (no
// drive, or not from the root) is not kept.
void RememberDosName(const char* name, const std::string& path);
// Forgets `name`: its path no longer opens.
void ForgetDosName(const char* name);

struct CurrentDirectory {
  char drive;          // 'A' to 'Z'
  std::string root;    // the drive's Linux directory
  std::string inside;  // the current directory below the root, components
                       // separated by backslashes, empty at the root
};

// DOS error 15 (invalid drive) when the process's current directory cannot
// be found (then `current` holds the drive that stands for "/", at its root);
// otherwise Success.
DosResult CurrentDriveAndDirectory(CurrentDirectory& current);

// The Linux directory of drive `letter` ('A' to 'Z'), or empty when the
// drive does not exist.
std::string DriveRoot(char letter);

}  // namespace hosted

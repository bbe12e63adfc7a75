// Directory search, the current drive and directory, the DOS version of the
// hosted machine, and the DOS date and time of day: the host's local time
// with hundredths.
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos_system.h"
#include "platform/hosted/dos/dos_errors.h"
#include "platform/hosted/dos/dos_names.h"
#include "platform/hosted/dos/file_calls.h"
#include "platform/hosted/linux/clock.h"
#include "platform/hosted/pc/machine.h"

namespace {

constexpr uint8_t DirectoryAttribute = 0x10;

// The packed DOS date (high 16 bits) and time (low 16 bits) of a moment.
uint32_t PackedStamp(time_t moment) {
  tm local;
  localtime_r(&moment, &local);
  uint32_t date = static_cast<uint32_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) |
                                        local.tm_mday);
  uint32_t time = static_cast<uint32_t>((local.tm_hour << 11) | (local.tm_min << 5) |
                                        (local.tm_sec / 2));
  return (date << 16) | time;
}

}  // namespace

// Names are looked up exactly (without regard to case); the program
// searches for no wildcards.
DosResult DosFindFirst(const char* name, uint8_t attributeMask, uint32_t& stamp) {
  hosted::PlatformCall();
  std::string path;
  if (DosResult error = hosted::ResolveDosName(name, path); Failed(error)) return error;
  struct stat info;
  if (hosted::CallFile([&] { return stat(path.c_str(), &info); }) != 0) return hosted::DosErrorFromErrno(errno);
  bool wanted = S_ISREG(info.st_mode) || (S_ISDIR(info.st_mode) && (attributeMask & DirectoryAttribute));
  if (!wanted) return DosResult::FileNotFound;
  stamp = PackedStamp(info.st_mtime);
  return DosResult::Success;
}

uint8_t DosCurrentDrive() {
  hosted::PlatformCall();
  // Without a current directory the drive is the one that stands for "/";
  // its directory is then refused (DosCurrentDirectory).
  hosted::CurrentDirectory current;
  static_cast<void>(hosted::CurrentDriveAndDirectory(current));
  return static_cast<uint8_t>(current.drive - 'A');
}

// Only the current drive has a current directory below its root; any other
// existing drive reports its root. A directory deeper than the 63
// characters that DOS can report gives path not found.
DosResult DosCurrentDirectory(uint8_t drive, char* buffer) {
  hosted::PlatformCall();
  if (drive >= 26) return DosResult::InvalidDrive;
  hosted::CurrentDirectory current;
  DosResult unknown = hosted::CurrentDriveAndDirectory(current);
  char letter = static_cast<char>('A' + drive);
  if (letter == current.drive && Failed(unknown)) return unknown;
  std::string inside;
  if (letter == current.drive) inside = current.inside;
  else if (hosted::DriveRoot(letter).empty()) return DosResult::InvalidDrive;
  if (inside.size() > 63) return DosResult::PathNotFound;
  memcpy(buffer, inside.c_str(), inside.size() + 1);
  return DosResult::Success;
}

// The room a process of this user can fill on the drive's file system. One
// that gives no figures (a FUSE file system may give none) has room as far
// as the door can tell.
DosResult DosFreeSpace(uint8_t drive, uint32_t& bytes) {
  hosted::PlatformCall();
  if (drive > 26) return DosResult::InvalidDrive;
  std::string directory = drive == 0 ? "." : hosted::DriveRoot(static_cast<char>('A' + drive - 1));
  if (directory.empty()) return DosResult::InvalidDrive;
  struct statvfs info;
  if (hosted::CallFile([&] { return statvfs(directory.c_str(), &info); }) != 0)
    return hosted::DosErrorFromErrno(errno);
  uint64_t blocks = geteuid() == 0 ? info.f_bfree : info.f_bavail;
  uint64_t room = info.f_blocks == 0 ? UINT32_MAX : blocks * info.f_frsize;
  bytes = static_cast<uint32_t>(room < UINT32_MAX ? room : UINT32_MAX);
  return DosResult::Success;
}

uint8_t DosMajorVersion() {
  hosted::PlatformCall();
  return 5;
}

void DosGetDate(uint16_t& year, uint8_t& month, uint8_t& day) {
  hosted::PlatformCall();
  int hundredths;
  tm local = hosted::LocalTime(hundredths);
  year = static_cast<uint16_t>(local.tm_year + 1900);
  month = static_cast<uint8_t>(local.tm_mon + 1);
  day = static_cast<uint8_t>(local.tm_mday);
}

void DosGetTime(uint8_t& hours, uint8_t& minutes, uint8_t& seconds, uint8_t& hundredths) {
  hosted::PlatformCall();
  int hundredthsNow;
  tm local = hosted::LocalTime(hundredthsNow);
  hours = static_cast<uint8_t>(local.tm_hour);
  minutes = static_cast<uint8_t>(local.tm_min);
  seconds = static_cast<uint8_t>(local.tm_sec);
  hundredths = static_cast<uint8_t>(hundredthsNow);
}

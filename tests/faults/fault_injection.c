/* A preloaded library for the fault sweep (tests/faults/fault_sweep.py):
 * counts the calls of one kind that a run of kvscan makes and fails the
 * N-th of them once. It is loaded only by the sweep (LD_PRELOAD), so the
 * program and its platform carry nothing of it.
 *
 * KVFAULT_KIND    open, read, write, lock, stat, close, getcwd, keyread or
 *                 screenwrite (see Counted below)
 * KVFAULT_N       the call to fail (1 is the first); 0 fails none
 * KVFAULT_FAULT   EIO, ENOSPC, EACCES, EINTR, EAGAIN or SHORT (a read or
 *                 write of half the bytes asked, at least one)
 * KVFAULT_ROOT    only names below this directory (or relative ones) count
 *                 for open and stat
 * KVFAULT_REPORT  a file that receives, as the run goes, the number of
 *                 calls counted and what was failed (see WriteReport)
 * KVFAULT_SITES   with KVFAULT_N=0: a file that receives one line per call
 *                 counted, "N SITE<tab>CALL DETAIL" (see NoteSite), so that
 *                 the sweep can fail each call site once
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

enum Kind { NoKind, Open, Read, Write, Lock, Stat, Close, Getcwd, KeyRead, ScreenWrite };
enum Fault { NoFault, Errno, Short };

static enum Kind kind = NoKind;
static enum Fault fault = NoFault;
static int faultErrno = 0;
static long failAt = 0;
static long counted = 0;
static int injected = 0;
static const char* root = NULL;
static size_t rootLength = 0;
static int reportFd = -1;
static int sitesFd = -1;
static char injectedWhat[200] = "";
/* The frames of the program that make a call site. */
enum { SiteDepth = 8 };

static void RawWrite(int fd, const char* text, size_t length) {
  while (length > 0) {
    long done = syscall(SYS_write, fd, text, length);
    if (done <= 0) return;
    text += done;
    length -= (size_t)done;
  }
}

/* The report is rewritten whole at every counted call:
 * "calls N\ninjected 0|1\nwhat TEXT\n". */
static void WriteReport(void) {
  if (reportFd < 0) return;
  char text[300];
  int length = snprintf(text, sizeof text, "calls %ld\ninjected %d\nwhat %s\n", counted, injected,
                        injectedWhat);
  syscall(SYS_ftruncate, reportFd, 0);
  syscall(SYS_lseek, reportFd, 0, SEEK_SET);
  RawWrite(reportFd, text, (size_t)length);
}

static int OpenOutput(const char* variable) {
  const char* name = getenv(variable);
  if (!name || !*name) return -1;
  return (int)syscall(SYS_openat, AT_FDCWD, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

__attribute__((constructor)) static void Start(void) {
  static const char* const kinds[] = {"", "open", "read", "write", "lock", "stat", "close",
                                      "getcwd", "keyread", "screenwrite"};
  const char* wanted = getenv("KVFAULT_KIND");
  for (int k = 1; wanted && k < (int)(sizeof kinds / sizeof kinds[0]); ++k)
    if (strcmp(wanted, kinds[k]) == 0) kind = (enum Kind)k;
  const char* n = getenv("KVFAULT_N");
  failAt = n ? atol(n) : 0;
  static const struct { const char* name; int error; } errors[] = {
      {"EIO", EIO}, {"ENOSPC", ENOSPC}, {"EACCES", EACCES}, {"EINTR", EINTR}, {"EAGAIN", EAGAIN}};
  const char* what = getenv("KVFAULT_FAULT");
  for (size_t i = 0; what && i < sizeof errors / sizeof errors[0]; ++i)
    if (strcmp(what, errors[i].name) == 0) {
      fault = Errno;
      faultErrno = errors[i].error;
    }
  if (what && strcmp(what, "SHORT") == 0) fault = Short;
  root = getenv("KVFAULT_ROOT");
  rootLength = root ? strlen(root) : 0;
  reportFd = OpenOutput("KVFAULT_REPORT");
  if (failAt == 0) sitesFd = OpenOutput("KVFAULT_SITES");
  WriteReport();
}

static int NoteFirstObject(struct dl_phdr_info* object, size_t size, void* base) {
  (void)size;
  *(void**)base = (void*)object->dlpi_addr;
  return 1;
}

/* Where the executable is loaded (the first object the loader lists). */
static void* ProgramBase(void) {
  static void* base = NULL;
  if (!base) dl_iterate_phdr(NoteFirstObject, &base);
  return base;
}

/* A call site is the chain of return addresses in the program that led to
 * the call (the platform's call and the program's callers above it), as
 * offsets in the executable, so the same platform call reached from two
 * places of the program is two sites. After a tab, the call and what it
 * was asked. */
static void NoteSite(const char* call, const char* detail) {
  if (sitesFd < 0) return;
  void* frames[32];
  int depth = backtrace(frames, 32);
  Dl_info info;
  char line[700];
  int length = snprintf(line, sizeof line, "%ld ", counted);
  int kept = 0;
  for (int i = 0; i < depth && kept < SiteDepth && length < (int)sizeof line - 20; ++i) {
    if (!dladdr(frames[i], &info) || info.dli_fbase != ProgramBase()) continue;
    length += snprintf(line + length, sizeof line - (size_t)length, "+%lx",
                       (unsigned long)((char*)frames[i] - (char*)info.dli_fbase));
    ++kept;
  }
  length += snprintf(line + length, sizeof line - (size_t)length, "\t%s %s\n", call, detail);
  if (length >= (int)sizeof line) length = (int)sizeof line - 1;
  RawWrite(sitesFd, line, (size_t)length);
}

/* Counts a call of `callKind`; true when this one is to fail. */
static int Counted(enum Kind callKind, const char* call, const char* detail) {
  if (callKind == NoKind || callKind != kind) return 0;
  ++counted;
  NoteSite(call, detail);
  int fails = !injected && counted == failAt;
  if (fails) {
    injected = 1;
    snprintf(injectedWhat, sizeof injectedWhat, "%s %s", call, detail);
  }
  WriteReport();
  return fails;
}

static int IsRegular(int fd) {
  struct stat info;
  return syscall(SYS_fstat, fd, &info) == 0 && S_ISREG(info.st_mode);
}

static int NameCounts(const char* path) {
  if (!path) return 0;
  if (path[0] != '/') return 1;
  return root && rootLength > 0 && strncmp(path, root, rootLength) == 0;
}

/* The kind of a transfer on `fd`: files are regular files; the local
 * console is standard input and output when they are not. */
static enum Kind TransferKind(int fd, int writes) {
  if (IsRegular(fd)) return writes ? Write : Read;
  if (!writes && fd == 0) return KeyRead;
  if (writes && fd == 1) return ScreenWrite;
  return NoKind;
}

static void* Next(const char* name) {
  void* function = dlsym(RTLD_NEXT, name);
  if (!function) {
    static const char text[] = "fault_injection: a call is missing\n";
    RawWrite(2, text, sizeof text - 1);
    abort();
  }
  return function;
}

#define NEXT(name)                     \
  static __typeof__(&name) real_##name; \
  if (!real_##name) real_##name = (__typeof__(&name))Next(#name)

static int Fail(void) {
  errno = faultErrno;
  return -1;
}

/* A short transfer moves half the bytes asked (at least one); a transfer
 * of one byte cannot be made shorter and goes through untouched. */
static size_t ShortCount(size_t count) { return count > 1 ? count / 2 : count; }

static void Detail(char* detail, size_t size, int fd, size_t count, long offset) {
  char link[64], target[160] = "?";
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  long length = syscall(SYS_readlinkat, AT_FDCWD, link, target, sizeof target - 1);
  if (length > 0) target[length] = 0;
  snprintf(detail, size, "%s count %zu offset %ld", target, count, offset);
}

/* One transfer: counted, then failed, shortened or made as asked. */
#define TRANSFER(writes, call, fd, count, offset, make)                         \
  do {                                                                         \
    enum Kind transferKind = TransferKind(fd, writes);                         \
    char detail[240] = "";                                                     \
    if (transferKind == kind) Detail(detail, sizeof detail, fd, count, offset); \
    if (Counted(transferKind, call, detail)) {    \
      if (fault == Errno) return Fail();                                       \
      if (fault == Short) count = ShortCount(count);                           \
    }                                                                          \
    return make;                                                               \
  } while (0)

ssize_t read(int fd, void* buffer, size_t count) {
  NEXT(read);
  TRANSFER(0, "read", fd, count, -1L, real_read(fd, buffer, count));
}

ssize_t pread(int fd, void* buffer, size_t count, off_t offset) {
  NEXT(pread);
  TRANSFER(0, "pread", fd, count, (long)offset, real_pread(fd, buffer, count, offset));
}

ssize_t pread64(int fd, void* buffer, size_t count, off_t offset) { return pread(fd, buffer, count, offset); }

ssize_t write(int fd, const void* buffer, size_t count) {
  NEXT(write);
  TRANSFER(1, "write", fd, count, -1L, real_write(fd, buffer, count));
}

ssize_t pwrite(int fd, const void* buffer, size_t count, off_t offset) {
  NEXT(pwrite);
  TRANSFER(1, "pwrite", fd, count, (long)offset, real_pwrite(fd, buffer, count, offset));
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off_t offset) {
  return pwrite(fd, buffer, count, offset);
}

/* The platform's vectored calls move one buffer (an appended entry). */
ssize_t pwritev2(int fd, const struct iovec* vector, int parts, off_t offset, int flags) {
  NEXT(pwritev2);
  struct iovec first = parts > 0 ? vector[0] : (struct iovec){0, 0};
  size_t count = first.iov_len;
  enum Kind transferKind = TransferKind(fd, 1);
  char detail[240] = "";
  if (transferKind == kind) Detail(detail, sizeof detail, fd, count, (long)offset);
  if (Counted(transferKind, "pwritev2", detail)) {
    if (fault == Errno) return Fail();
    if (fault == Short && parts == 1) {
      first.iov_len = ShortCount(count);
      return real_pwritev2(fd, &first, 1, offset, flags);
    }
  }
  return real_pwritev2(fd, vector, parts, offset, flags);
}

ssize_t pwritev64v2(int fd, const struct iovec* vector, int parts, off_t offset, int flags) {
  return pwritev2(fd, vector, parts, offset, flags);
}

int ftruncate(int fd, off_t length) {
  NEXT(ftruncate);
  char detail[240] = "";
  if (kind == Write) Detail(detail, sizeof detail, fd, 0, (long)length);
  if (Counted(IsRegular(fd) ? Write : NoKind, "ftruncate", detail) &&
      fault == Errno)
    return Fail();
  return real_ftruncate(fd, length);
}

int ftruncate64(int fd, off_t length) { return ftruncate(fd, length); }

static int OpenCall(const char* call, int directory, const char* path, int flags, mode_t mode) {
  NEXT(openat);
  if (Counted(NameCounts(path) ? Open : NoKind, call, path) && fault == Errno)
    return Fail();
  return real_openat(directory, path, flags, mode);
}

#define MODE_ARGUMENT(flags, last)                                   \
  mode_t mode = 0;                                                   \
  if ((flags) & (O_CREAT | __O_TMPFILE)) {                           \
    va_list arguments;                                               \
    va_start(arguments, last);                                       \
    mode = va_arg(arguments, mode_t);                                \
    va_end(arguments);                                               \
  }

int open(const char* path, int flags, ...) {
  MODE_ARGUMENT(flags, flags);
  return OpenCall("open", AT_FDCWD, path, flags, mode);
}

int openat(int directory, const char* path, int flags, ...) {
  MODE_ARGUMENT(flags, flags);
  return OpenCall("openat", directory, path, flags, mode);
}

/* The 64-bit names take the same arguments; a variadic call cannot be
   passed on, so they are the same functions under a second name. */
int open64(const char* path, int flags, ...) __attribute__((alias("open")));
int openat64(int directory, const char* path, int flags, ...) __attribute__((alias("openat")));

int close(int fd) {
  NEXT(close);
  char detail[240] = "";
  if (kind == Close) Detail(detail, sizeof detail, fd, 0, -1L);
  if (Counted(IsRegular(fd) ? Close : NoKind, "close", detail) &&
      fault == Errno) {
    real_close(fd);  // as Linux does: the descriptor is gone whatever close reports
    return Fail();
  }
  return real_close(fd);
}

static int IsLockCommand(int command) {
  return command == F_SETLK || command == F_SETLKW || command == F_GETLK || command == F_OFD_SETLK ||
         command == F_OFD_SETLKW || command == F_OFD_GETLK;
}

int fcntl(int fd, int command, ...) {
  va_list arguments;
  va_start(arguments, command);
  void* argument = va_arg(arguments, void*);
  va_end(arguments);
  NEXT(fcntl);
  char detail[240] = "";
  if (kind == Lock && IsLockCommand(command)) Detail(detail, sizeof detail, fd, 0, command);
  if (Counted(IsLockCommand(command) && IsRegular(fd) ? Lock : NoKind, "fcntl", detail) &&
      fault == Errno)
    return Fail();
  return real_fcntl(fd, command, argument);
}

int fcntl64(int fd, int command, ...) __attribute__((alias("fcntl")));

int stat(const char* path, struct stat* info) {
  NEXT(stat);
  if (Counted(NameCounts(path) ? Stat : NoKind, "stat", path) &&
      fault == Errno)
    return Fail();
  return real_stat(path, info);
}

int lstat(const char* path, struct stat* info) {
  NEXT(lstat);
  if (Counted(NameCounts(path) ? Stat : NoKind, "lstat", path) &&
      fault == Errno)
    return Fail();
  return real_lstat(path, info);
}

int fstat(int fd, struct stat* info) {
  NEXT(fstat);
  char detail[240] = "";
  if (kind == Stat) Detail(detail, sizeof detail, fd, 0, -1L);
  if (Counted(IsRegular(fd) ? Stat : NoKind, "fstat", detail) &&
      fault == Errno)
    return Fail();
  return real_fstat(fd, info);
}

char* getcwd(char* buffer, size_t size) {
  NEXT(getcwd);
  if (Counted(Getcwd, "getcwd", "") && fault == Errno) {
    errno = faultErrno;
    return NULL;
  }
  return real_getcwd(buffer, size);
}

// The Linux calls under the DOS files, made to behave as DOS's own file
// calls do on any file system (a network or FUSE one, or with signals
// coming): a read gives fewer bytes than asked only at the end of the file,
// a write writes all its bytes or fails, a call that a signal interrupted
// is made again (once a stop signal has ended the run, where it can), and a
// call refused for the moment (EAGAIN) is tried again for as long as a
// node's open or lock is waited out, then refused as a sharing conflict.
// Every call of the hosted DOS files on a file goes through here.
#pragma once
#include <errno.h>
#include <stdint.h>
#include <sys/types.h>

#include <type_traits>

namespace hosted {

// Decides whether a file call that failed with errno `error` is made again.
class CallAgain {
 public:
  // `waitsOutRefusals`: EAGAIN is tried again; false for a lock request,
  // whose EAGAIN is the answer (another process holds the range).
  explicit CallAgain(bool waitsOutRefusals = true) : waitsOutRefusals(waitsOutRefusals) {}
  bool operator()(int error);

 private:
  bool waitsOutRefusals;
  bool refused = false;
  uint64_t firstRefusal = 0;
};

template <typename Result>
bool IsFailure(Result result) {
  if constexpr (std::is_pointer_v<Result>) return result == nullptr;
  else return result < 0;
}

// The call's result (and errno) once it needs no second try: `call` returns
// a negative number (or a null pointer) on failure.
template <typename Call>
auto CallFile(Call call, CallAgain again = CallAgain()) {
  for (;;) {
    auto result = call();
    if (!IsFailure(result) || !again(errno)) return result;
  }
}

// Reads `count` bytes at `offset` (or fewer at the end of the file): the
// bytes read, or -1 and errno.
ssize_t ReadFile(int fd, void* buffer, size_t count, off_t offset);

// Writes all `count` bytes at `offset` (at the file's end for an O_APPEND
// descriptor, whose offset is -1): 0, or -1 and errno (ENOSPC when the file
// system takes no more) with `written` the bytes that went.
int WriteFile(int fd, const void* buffer, size_t count, off_t offset, size_t& written);

// Closes the descriptor: an interrupted close has closed it too, as Linux
// always does.
int CloseFile(int fd);

}  // namespace hosted

/*
 * Moves whole buffers through a descriptor despite short transfers and passing errors. ReadFile
 * and WriteFile loop over CallFile, which asks a CallAgain after each failure whether to repeat.
 * Each pass builds a new CallAgain, so the wait for refusals starts afresh with every chunk.
 */
#include "platform/hosted/dos/file_calls.h"

#include <errno.h>
#include <unistd.h>

#include "platform/hosted/linux/clock.h"
#include "platform/hosted/linux/stop_signals.h"

namespace hosted {
namespace {
// As long as the program waits out another node's open or lock, and the
// pause between tries.
constexpr uint64_t RefusalWaitMicroseconds = 10000000;
constexpr uint64_t RefusalPauseMicroseconds = 20000;
}  // namespace

bool CallAgain::operator()(int error) {
  if (error == EINTR) {
    ActOnStopSignal();
    return true;
  }
  if ((error != EAGAIN && error != EWOULDBLOCK) || !waitsOutRefusals) return false;
  uint64_t now = Time().MonotonicMicroseconds();
  // The wait counts from the first refusal; interruptions in between do not restart it.
  if (!refused) {
    refused = true;
    firstRefusal = now;
  }
  if (now - firstRefusal >= RefusalWaitMicroseconds) return false;
  Time().Sleep(RefusalPauseMicroseconds);
  ActOnStopSignal();
  return true;
}

ssize_t ReadFile(int fd, void* buffer, size_t count, off_t offset) {
  size_t done = 0;
  while (done < count) {
    ssize_t got = CallFile([&] { return pread(fd, static_cast<char*>(buffer) + done, count - done, offset + static_cast<off_t>(done)); });
    if (got < 0) return -1;
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return static_cast<ssize_t>(done);
}

int WriteFile(int fd, const void* buffer, size_t count, off_t offset, size_t& written) {
  written = 0;
  while (written < count) {
    const char* from = static_cast<const char*>(buffer) + written;
    // With 100 bytes for offset 512 and 40 written, the next pwrite sends 60 at 552.
    ssize_t put = CallFile([&] {
      return offset < 0 ? write(fd, from, count - written)
                        : pwrite(fd, from, count - written, offset + static_cast<off_t>(written));
    });
    if (put < 0) return -1;
    // Without progress the loop would never end, and a zero result sets no errno.
    if (put == 0) {
      errno = ENOSPC;
      return -1;
    }
    written += static_cast<size_t>(put);
  }
  return 0;
}

int CloseFile(int fd) {
  // Not repeated through CallFile: the number may already belong to a newly opened file.
  int result = close(fd);
  return result != 0 && (errno == EINTR || errno == EAGAIN) ? 0 : result;
}

}  // namespace hosted

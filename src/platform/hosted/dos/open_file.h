// What the hosted DOS files keep of one open handle.
#pragma once
#include <sys/types.h>

#include <string>

namespace hosted {

struct OpenFile {
  int fd = -1;
  bool canRead = false;
  bool canWrite = false;
  off_t position = 0;  // where transfers start (pread, pwrite): the descriptor's offset is unused
  // An appended text (DosAppendingText): its bytes, where the program found
  // the text's end and the file's size then.
  bool appendsText = false;
  std::string appended;
  off_t appendFrom = 0;
  off_t sizeBeforeAppend = 0;
  // Bytes read ahead for small reads, from file position `aheadFrom`.
  std::string ahead;
  off_t aheadFrom = 0;
  // No other open can see the file (its sharing mode denies reading and
  // writing), so small writes are held and written together, from file
  // position `heldFrom`, before any other use of the handle.
  bool holdsWrites = false;
  std::string held;
  off_t heldFrom = 0;
};

}  // namespace hosted

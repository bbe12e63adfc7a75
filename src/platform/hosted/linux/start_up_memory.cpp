#include "platform/hosted/linux/start_up_memory.h"

#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <new>

#include "platform/hosted/dos/memory_arena.h"

namespace hosted {
namespace {

// Room for everything the platform allocates after start-up (the line's
// buffers and telnet state, the screen library, the names and entries of
// the files), with a wide margin.
constexpr size_t HeapRoom = 1u << 20;

const char NoMemory[] = "kvscan: not enough memory (is the address-space limit, ulimit -v, too low?)\n";

[[noreturn]] void EndForNoMemory() {
  (void)!write(STDERR_FILENO, NoMemory, sizeof NoMemory - 1);
  _exit(NoMemoryExitStatus);
}

// Grows the heap by `bytes` and leaves them free in it.
bool MakeHeapRoom(size_t bytes) {
  void* room = malloc(bytes);
  if (!room) return false;
  free(room);
  return true;
}

// The handler is in place before the constructor of any static object can
// allocate (the C++ library is linked in, so its own are among them): an
// allocation that fails that early ends the run as one after start-up
// does, not by an exception there is no memory to throw.
__attribute__((constructor(101))) void EndForNoMemoryFromTheStart() { std::set_new_handler(EndForNoMemory); }

}  // namespace

void TakeStartUpMemory() {
  // Every block from the heap, which is never trimmed: memory once had
  // stays the process's.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, -1);
  std::set_new_handler(EndForNoMemory);
  StartDosMemory();
  if (!MakeHeapRoom(HeapRoom)) EndForNoMemory();
}

}  // namespace hosted

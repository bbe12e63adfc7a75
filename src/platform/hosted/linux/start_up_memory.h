// The memory the Linux platform needs, taken at start-up: the DOS memory
// arena at its full size, and room in the heap for what the line, the
// screen and the files take later. The heap never gives memory back, so
// once start-up has had the room no later allocation needs more address
// space; under a limit too low for it (ulimit -v) the door says so and ends
// before anything else happens.
#pragma once

namespace hosted {

// Exit status when the memory cannot be had: DOS's "insufficient memory".
constexpr int NoMemoryExitStatus = 8;

// Takes the memory, or tells standard error and ends the process with
// NoMemoryExitStatus. An allocation that fails later all the same ends the
// process the same way, never with an abort.
void TakeStartUpMemory();

}  // namespace hosted

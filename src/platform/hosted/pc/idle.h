// Idle detection, as PC emulators do it: a program that polls the keyboard
// again and again while nothing happens is waiting, so after a run of such
// polls the process sleeps until a device has input or the clock's next
// second, and the program's own busy loops cost next to nothing.
#pragma once

namespace hosted {

// Something happened (output, a key, a device event): the run starts afresh.
void NoteActivity();

// A keyboard poll found no key.
void NoteIdlePoll();

}  // namespace hosted

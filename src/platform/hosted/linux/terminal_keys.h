// Keys typed at a terminal, as ncursesw reports them, decoded into BIOS
// key pairs.
#pragma once

namespace hosted {

// Teaches ncursesw the xterm sequences of the function keys with Shift,
// Ctrl and Alt, where the terminal's description lacks them.
void DefineModifiedFunctionKeys();

// Moves every key that can be read without waiting into the type-ahead
// buffer; true when the terminal changed size meanwhile.
bool ReadTerminalKeys();

}  // namespace hosted

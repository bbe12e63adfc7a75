// Where the local console is: standard input and output; when a caller's
// line is standard input and output or a socket handed over (fd:N), none,
// unless KVSCAN_LOCAL_CONSOLE=tty asks for the controlling terminal.
#pragma once

namespace hosted {

struct ConsoleDescriptors {
  int input;   // keys come from here, -1 for none
  int output;  // the screen goes here, -1 for none
};

// Decided once, at the first use.
ConsoleDescriptors LocalConsoleDescriptors();

}  // namespace hosted

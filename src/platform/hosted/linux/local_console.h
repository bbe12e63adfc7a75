// Where the local console is: standard input and output, or the
// controlling terminal when a caller's line uses standard input and output.
#pragma once

namespace hosted {

struct ConsoleDescriptors {
  int input;   // keys come from here, -1 for none
  int output;  // the screen goes here, -1 for none
};

// Decided once, at the first use.
ConsoleDescriptors LocalConsoleDescriptors();

}  // namespace hosted

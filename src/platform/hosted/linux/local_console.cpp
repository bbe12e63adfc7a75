#include "platform/hosted/linux/local_console.h"

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>

namespace hosted {
namespace {

bool AnyLineUsesStandardStreams() {
  for (int port = 1; port <= 4; ++port) {
    const char* setting = getenv(("KVSCAN_COM" + std::to_string(port)).c_str());
    if (setting && strncmp(setting, "stdio", 5) == 0) return true;
  }
  return false;
}

ConsoleDescriptors Decide() {
  if (!AnyLineUsesStandardStreams()) return ConsoleDescriptors{STDIN_FILENO, STDOUT_FILENO};
  int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  return ConsoleDescriptors{terminal, terminal};
}

}  // namespace

ConsoleDescriptors LocalConsoleDescriptors() {
  static const ConsoleDescriptors descriptors = Decide();
  return descriptors;
}

}  // namespace hosted

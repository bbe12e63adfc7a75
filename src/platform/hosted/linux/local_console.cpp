#include "platform/hosted/linux/local_console.h"

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace hosted {
namespace {

// A line on standard input and output, or on a socket handed over as a
// descriptor: what started the door (a listener, a service manager) owns
// the terminal it runs at, if any, and the door has no console there.
bool LineOfAListener(const char* setting) {
  if (strncmp(setting, "stdio", 5) == 0) return true;
  if (strncmp(setting, "fd:", 3) != 0) return false;
  struct stat status;
  return fstat(atoi(setting + 3), &status) == 0 && S_ISSOCK(status.st_mode);
}

bool AnyLineOfAListener() {
  for (int port = 1; port <= 4; ++port) {
    const char* setting = getenv(("KVSCAN_COM" + std::to_string(port)).c_str());
    if (setting && LineOfAListener(setting)) return true;
  }
  return false;
}

// KVSCAN_LOCAL_CONSOLE=tty: the sysop asks for the controlling terminal.
bool ControllingTerminalAskedFor() {
  const char* setting = getenv("KVSCAN_LOCAL_CONSOLE");
  return setting && strcmp(setting, "tty") == 0;
}

ConsoleDescriptors Decide() {
  if (!AnyLineOfAListener()) return ConsoleDescriptors{STDIN_FILENO, STDOUT_FILENO};
  if (!ControllingTerminalAskedFor()) return ConsoleDescriptors{-1, -1};
  int terminal = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  return ConsoleDescriptors{terminal, terminal};
}

}  // namespace

ConsoleDescriptors LocalConsoleDescriptors() {
  static const ConsoleDescriptors descriptors = Decide();
  return descriptors;
}

}  // namespace hosted

// The local console: characters go to standard output as they come.
#include "platform/console.h"

#include <unistd.h>

#include "platform/hosted/machine.h"

namespace {
void WriteByte(char c) { (void)!write(STDOUT_FILENO, &c, 1); }
}  // namespace

void ConsoleOpen() {}
void ConsoleClose() {}

void ConsoleWrite(char c) {
  hosted::PlatformCall();
  WriteByte(c);
}

void StandardOutputWrite(char c) {
  hosted::PlatformCall();
  WriteByte(c);
}

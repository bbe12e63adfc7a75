// The local console: the "CON" device and standard output are both the
// BIOS teletype on the local screen.
#include "platform/console.h"

#include "platform/hosted/pc/local_screen.h"
#include "platform/hosted/pc/machine.h"

void ConsoleOpen() { hosted::PlatformCall(); }
void ConsoleClose() { hosted::PlatformCall(); }

void ConsoleWrite(char c) {
  hosted::PlatformCall();
  hosted::TeletypeWrite(static_cast<uint8_t>(c));
}

void StandardOutputWrite(char c) {
  hosted::PlatformCall();
  hosted::TeletypeWrite(static_cast<uint8_t>(c));
}

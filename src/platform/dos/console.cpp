// The console device "CON" and standard output, written through DOS so the
// characters appear as the DOS teletype shows them.
#include "platform/console.h"

#include "platform/dos_files.h"

namespace {
constexpr DosHandle StandardOutput = 1;
DosHandle console = StandardOutput;  // until "CON" is open

void WriteCharacter(DosHandle handle, char c) {
  uint16_t done;
  DosWriteFile(handle, &c, 1, done);
}
}  // namespace

void ConsoleOpen() {
  DosHandle handle;
  if (DosOpenFile("CON", 0x01, handle) == 0) console = handle;
}

void ConsoleWrite(char c) { WriteCharacter(console, c); }

void ConsoleClose() {
  if (console != StandardOutput) DosCloseFile(console);
  console = StandardOutput;
}

void StandardOutputWrite(char c) { WriteCharacter(StandardOutput, c); }

// The console device "CON" and standard output, written through DOS so the
// characters appear as the DOS teletype shows them.
#include "platform/console.h"

#include "platform/dos_files.h"

namespace {
constexpr DosHandle StandardOutput = 1;
DosHandle console = StandardOutput;  // until "CON" is open

// The console is the one place a failure could be told; a character it
// refuses is lost.
void WriteCharacter(DosHandle handle, char c) {
  uint16_t done;
  static_cast<void>(DosWriteFile(handle, &c, 1, done));
}
}  // namespace

void ConsoleOpen() {
  DosHandle handle;
  if (!Failed(DosOpenFile("CON", 0x01, handle))) console = handle;
}

void ConsoleWrite(char c) { WriteCharacter(console, c); }

void ConsoleClose() {
  // The program is ending; DOS closes the handle with it anyway.
  if (console != StandardOutput) static_cast<void>(DosCloseFile(console));
  console = StandardOutput;
}

void StandardOutputWrite(char c) { WriteCharacter(StandardOutput, c); }

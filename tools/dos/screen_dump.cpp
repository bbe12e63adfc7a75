// SCRDUMP.EXE FILE: writes the 80 x 25 cells of text video memory to FILE,
// each the character then the attribute, row by row (4000 bytes).
#include "command_tail.h"
#include "platform/bios_video.h"
#include "platform/dos_files.h"
#include "platform/far_memory.h"
#include "platform/process.h"
#include "run/program_main.h"

namespace {
constexpr uint16_t ScreenBytes = 80 * 25 * 2;
uint8_t cells[ScreenBytes];
char name[128];
}  // namespace

void ProgramMain() {
  const uint16_t segment = BiosVideoMode() == 7 ? 0xB000 : 0xB800;
  FarCopyToNear(cells, FarPointer{segment, 0}, ScreenBytes);
  DosHandle handle;
  uint16_t done = 0;
  if (Failed(DosCreateFile(CommandTailText(name), handle))) ProcessEnd(1);
  bool written = !Failed(DosWriteFile(handle, cells, ScreenBytes, done)) && done == ScreenBytes;
  bool closed = !Failed(DosCloseFile(handle));
  ProcessEnd(written && closed ? 0 : 1);
}

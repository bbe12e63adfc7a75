// The door-information file reader over any file: short, long, lines of
// any length, numbers out of range, bytes of every value, no line ends.
// It must read it (reporting the lines it cannot interpret) and leave
// every field within its own capacity, or stop as for a missing file.
#include "fuzz_run.h"
#include "host/door_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::WriteScratchFile("KVDOORS.DAT", data, size);
  // The fake platform starts every run with an empty door record and
  // command line.
  std::optional<int> exitCode = fuzzing::RunProgramCode(ReadDoorInfo);
  if (exitCode) __builtin_trap();  // the file is there: no stop
  if (DoorInfo.BaudRate == 0 && DoorInfo.ComPort != 0) __builtin_trap();
  if (DoorInfo.CallerName.Length() > 30 || DoorInfo.SystemDir.Length() > 80 || DoorInfo.Phone.Length() > 12)
    __builtin_trap();
  fuzzing::ClearScratchDirectory();
  return 0;
}

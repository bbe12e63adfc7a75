// Holds a file open in a DOS open mode, and optionally a record range
// locked, through the hosted sharing convention, so that tests (and people)
// can play the other node.
//
//   kvscan_hold PATH MODE SECONDS [OFFSET LENGTH]
//
// PATH is a Linux path, MODE the DOS open-mode byte (for example 0x10 for
// read-only deny read and write, 0x42 for read/write deny none), SECONDS how
// long to hold (0: until standard input ends), OFFSET and LENGTH a record
// range to lock. Prints "held" once everything is held; on a refusal prints
// "refused N" with the DOS result and exits with 1.
#include <libgen.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "platform/dos_files.h"
#include "platform/hosted/dos/dos_handles.h"
#include "platform/hosted/dos/file_sharing.h"

namespace {

int Refused(uint16_t result) {
  printf("refused %u\n", result);
  return 1;
}

void Hold(long seconds) {
  if (seconds > 0) {
    sleep(static_cast<unsigned>(seconds));
    return;
  }
  char byte;
  while (read(0, &byte, 1) > 0) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 6) {
    fprintf(stderr, "usage: %s PATH MODE SECONDS [OFFSET LENGTH]\n", argv[0]);
    return 2;
  }
  std::string directory = argv[1], name = argv[1];
  if (chdir(dirname(directory.data())) != 0) return Refused(3);
  uint8_t mode = static_cast<uint8_t>(strtoul(argv[2], nullptr, 0));
  DosHandle handle;
  if (DosResult result = DosOpenFile(basename(name.data()), mode, handle); Failed(result))
    return Refused(CodeOf(result));
  if (argc == 6) {
    DosResult result = hosted::LockRange(hosted::HandleDescriptor(handle), strtoll(argv[4], nullptr, 0),
                                         strtoll(argv[5], nullptr, 0), (mode & 0x07) != 0);
    if (Failed(result)) return Refused(CodeOf(result));
  }
  printf("held\n");
  fflush(stdout);
  Hold(strtol(argv[3], nullptr, 0));
  // The tool ends here: the close gives nothing back to hold on to.
  static_cast<void>(DosCloseFile(handle));
  return 0;
}

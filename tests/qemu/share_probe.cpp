// SHAREPRB.EXE FILE: what a DOS without SHARE gives the door's file calls.
// Opens FILE twice in deny-none mode, reads from both handles, then asks
// for a record lock. Exit code: the lock's DOS result (0 locked, 1 invalid
// function), or 10 and 11 when an open failed, 12 when a read did.
#include "../../tools/dos/command_tail.h"
#include "platform/dos/software_interrupt.h"
#include "platform/dos_files.h"
#include "platform/process.h"
#include "run/program_main.h"

namespace {
constexpr uint8_t ReadDenyNone = 0x40;
char name[128];
uint8_t record[16];

DosResult LockFirstRecord(DosHandle handle) {
  InterruptRegisters lock = dos::Registers(0x21, 0x5C00);
  lock.bx = handle;
  lock.cx = lock.dx = 0;                // offset
  lock.si = 0, lock.di = sizeof record;  // length
  return dos::DosCall(lock);
}
}  // namespace

void ProgramMain() {
  const char* file = CommandTailText(name);
  DosHandle one, two;
  if (Failed(DosOpenFile(file, ReadDenyNone, one))) ProcessEnd(10);
  if (Failed(DosOpenFile(file, ReadDenyNone, two))) ProcessEnd(11);
  const DosHandle handles[] = {one, two};
  for (DosHandle handle : handles) {
    uint16_t done = 0;
    if (Failed(DosReadFile(handle, record, sizeof record, done)) || done != sizeof record)
      ProcessEnd(12);
  }
  ProcessEnd(static_cast<uint8_t>(CodeOf(LockFirstRecord(one))));
}

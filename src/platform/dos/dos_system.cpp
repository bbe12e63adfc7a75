// Directory search, current directory, version, date and time (int 21h).
#include "platform/dos_system.h"

#include "platform/dos/near_pointer.h"
#include "platform/dos/software_interrupt.h"

namespace {

// The disk transfer area that find-first fills: the file's time at 16h and
// its date at 18h.
struct FindResult {
  uint8_t reserved[21];
  uint8_t attributes;
  uint16_t time;
  uint16_t date;
  uint32_t size;
  char name[13];
} findArea;

// A service that cannot fail (the current drive, the version).
InterruptRegisters Call(uint16_t ax) {
  InterruptRegisters registers = dos::Registers(0x21, ax);
  CallInterrupt(registers);
  return registers;
}

}  // namespace

DosResult DosFindFirst(const char* name, uint8_t attributeMask, uint32_t& stamp) {
  InterruptRegisters area = dos::Registers(0x21, 0x1A00);
  area.dx = dos::NearOffset(&findArea);
  CallInterrupt(area);
  InterruptRegisters registers = dos::Registers(0x21, 0x4E00);
  registers.cx = attributeMask;
  registers.dx = dos::NearOffset(name);
  DosResult result = dos::DosCall(registers);
  if (!Failed(result)) stamp = (static_cast<uint32_t>(findArea.date) << 16) | findArea.time;
  return result;
}

uint8_t DosCurrentDrive() { return dos::Low(Call(0x1900).ax); }

DosResult DosCurrentDirectory(uint8_t drive, char* buffer) {
  InterruptRegisters registers = dos::Registers(0x21, 0x4700);
  registers.dx = static_cast<uint16_t>(drive + 1);
  registers.si = dos::NearOffset(buffer);
  return dos::DosCall(registers);
}

// Sectors per cluster (FFFFh: no such drive), free clusters, bytes per
// sector: at most 128 x 65535 x 512, below 4 GiB.
DosResult DosFreeSpace(uint8_t drive, uint32_t& bytes) {
  InterruptRegisters registers = dos::Registers(0x21, 0x3600);
  registers.dx = drive;
  CallInterrupt(registers);
  if (registers.ax == 0xFFFF) return DosResult::InvalidDrive;
  bytes = static_cast<uint32_t>(registers.ax) * registers.bx * registers.cx;
  return DosResult::Success;
}

uint8_t DosMajorVersion() { return dos::Low(Call(0x3000).ax); }

void DosGetDate(uint16_t& year, uint8_t& month, uint8_t& day) {
  InterruptRegisters registers = Call(0x2A00);
  year = registers.cx;
  month = dos::High(registers.dx);
  day = dos::Low(registers.dx);
}

void DosGetTime(uint8_t& hours, uint8_t& minutes, uint8_t& seconds, uint8_t& hundredths) {
  InterruptRegisters registers = Call(0x2C00);
  hours = dos::High(registers.cx);
  minutes = dos::Low(registers.cx);
  seconds = dos::High(registers.dx);
  hundredths = dos::Low(registers.dx);
}

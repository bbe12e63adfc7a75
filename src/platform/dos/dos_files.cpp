// File handles through interrupt 21h.
#include "platform/dos_files.h"

#include "platform/dos/near_pointer.h"
#include "platform/dos/software_interrupt.h"

namespace {

// The record already has the data segment in DS, so `name` must be a zero-terminated string in
// program data. `handle` is left as it was on failure, when AX holds an error code; ConsoleOpen
// can therefore keep its old handle.
DosResult NamedCall(uint16_t ax, const char* name, uint16_t cx, DosHandle& handle) {
  InterruptRegisters registers = dos::Registers(0x21, ax);
  registers.dx = dos::NearOffset(name);
  registers.cx = cx;
  DosResult result = dos::DosCall(registers);
  if (!Failed(result)) handle = registers.ax;
  return result;
}

DosResult Transfer(uint8_t function, DosHandle handle, uint16_t segment, uint16_t offset,
                   uint16_t count, uint16_t& done) {
  InterruptRegisters registers = dos::Registers(0x21, static_cast<uint16_t>(function << 8));
  registers.bx = handle;
  registers.cx = count;
  // Replaces the data segment that Registers put in DS, so one routine serves both near and far
  // buffers.
  registers.ds = segment;
  registers.dx = offset;
  DosResult result = dos::DosCall(registers);
  // AX counts the bytes moved only when carry is clear. A short count is still a success: a read
  // at the end of the file gives 0, and a write to a full disk gives less than `count`.
  done = !Failed(result) ? registers.ax : 0;
  return result;
}

}  // namespace

DosResult DosOpenFile(const char* name, uint8_t openMode, DosHandle& handle) {
  return NamedCall(0x3D00 | openMode, name, 0, handle);
}

DosResult DosCreateFile(const char* name, DosHandle& handle) {
  return NamedCall(0x3C00, name, 0, handle);
}

// Function 5Bh fails when the file exists, where 3Ch above empties it.
DosResult DosCreateNewFile(const char* name, DosHandle& handle) {
  return NamedCall(0x5B00, name, 0, handle);
}

DosResult DosReadFile(DosHandle handle, void* buffer, uint16_t count, uint16_t& done) {
  return Transfer(0x3F, handle, dos::DataSegmentValue(), dos::NearOffset(buffer), count, done);
}

DosResult DosReadFileFar(DosHandle handle, FarPointer buffer, uint16_t count, uint16_t& done) {
  return Transfer(0x3F, handle, buffer.segment, buffer.offset, count, done);
}

DosResult DosWriteFile(DosHandle handle, const void* buffer, uint16_t count, uint16_t& done) {
  return Transfer(0x40, handle, dos::DataSegmentValue(), dos::NearOffset(buffer), count, done);
}

DosResult DosMoveFilePointer(DosHandle handle, DosSeekOrigin origin, int32_t distance,
                             uint32_t& position) {
  InterruptRegisters registers = dos::Registers(0x21, 0x4200 | origin);
  registers.bx = handle;
  // DOS takes the distance as CX:DX, high word first: -2 goes in as FFFFh and FFFEh, and the new
  // position comes back the same way in DX:AX.
  registers.cx = static_cast<uint16_t>(static_cast<uint32_t>(distance) >> 16);
  registers.dx = static_cast<uint16_t>(distance);
  DosResult result = dos::DosCall(registers);
  if (!Failed(result)) position = (static_cast<uint32_t>(registers.dx) << 16) | registers.ax;
  return result;
}

DosResult DosCloseFile(DosHandle handle) {
  InterruptRegisters registers = dos::Registers(0x21, 0x3E00);
  registers.bx = handle;
  return dos::DosCall(registers);
}

void DosAppendingText(DosHandle, uint32_t) {}

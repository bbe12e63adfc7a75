// The virtual CPU's interrupt flag, its vector table and the port bus.
#include "platform/interrupts.h"

#include <map>

#include "platform/hosted/pc/io_ports.h"
#include "platform/hosted/pc/machine.h"

namespace hosted {
namespace {

bool interruptFlag = true;
FarPointer vectors[256];
bool vectorsSet = false;
InterruptService service = nullptr;

struct PortClaim {
  uint16_t count;
  PortDevice* device;
};
std::map<uint16_t, PortClaim>& Claims() {
  static std::map<uint16_t, PortClaim> claims;
  return claims;
}

// The entry routines live in a code segment of their own.
constexpr uint16_t EntrySegment = 0xF100;
// Before the program sets a vector it points into the BIOS.
constexpr uint16_t BiosSegment = 0xF000;

void StartVectors() {
  if (vectorsSet) return;
  for (int vector = 0; vector < 256; ++vector)
    vectors[vector] = FarPointer{BiosSegment, static_cast<uint16_t>(vector * 4)};
  vectorsSet = true;
}

PortDevice* DeviceAt(uint16_t port) {
  InstallStandardDevices();
  auto& claims = Claims();
  auto claim = claims.upper_bound(port);
  if (claim == claims.begin()) return nullptr;
  --claim;
  return port - claim->first < claim->second.count ? claim->second.device : nullptr;
}

}  // namespace

void ClaimPorts(uint16_t first, uint16_t count, PortDevice& device) {
  Claims()[first] = PortClaim{count, &device};
}

bool InterruptFlag() { return interruptFlag; }

void ResetInterruptVectors() {
  vectorsSet = false;
  StartVectors();
  interruptFlag = true;
}

// Runs the handler of `vector` as the CPU would: flags saved, interrupts
// disabled, and the saved flags put back by the return. Returns false when
// the vector does not lead to one of the program's entry routines.
bool RunInterruptHandler(uint8_t vector) {
  StartVectors();
  FarPointer handler = vectors[vector];
  if (handler.segment != EntrySegment || !service) return false;
  uint8_t slot = static_cast<uint8_t>(handler.offset / 16);
  if (slot < 1 || slot > 4 || handler.offset % 16 != 0) return false;
  bool savedFlag = interruptFlag;
  interruptFlag = false;
  service(slot);
  interruptFlag = savedFlag;
  return true;
}

}  // namespace hosted

void DisableInterrupts() {
  hosted::PlatformCall();
  hosted::interruptFlag = false;
}

void EnableInterrupts() {
  // As after STI, an interrupt that is waiting is taken at once.
  hosted::interruptFlag = true;
  hosted::PlatformCall();
}

uint8_t PortIn(uint16_t port) {
  hosted::PlatformCall();
  hosted::PortDevice* device = hosted::DeviceAt(port);
  return device ? device->In(port) : 0xFF;
}

void PortOut(uint16_t port, uint8_t value) {
  hosted::PlatformCall();
  hosted::PortDevice* device = hosted::DeviceAt(port);
  if (device) device->Out(port, value);
}

FarPointer GetInterruptVector(uint8_t vector) {
  hosted::PlatformCall();
  hosted::StartVectors();
  return hosted::vectors[vector];
}

void SetInterruptVector(uint8_t vector, FarPointer handler) {
  hosted::PlatformCall();
  hosted::StartVectors();
  hosted::vectors[vector] = handler;
}

void SetInterruptService(InterruptService newService) { hosted::service = newService; }

FarPointer InterruptEntryAddress(uint8_t slot) {
  return FarPointer{hosted::EntrySegment, static_cast<uint16_t>(slot * 16)};
}

#include "platform/hosted/machine.h"

#include <poll.h>

#include "platform/hosted/clock.h"

namespace hosted {
namespace {
Device* firstDevice = nullptr;
void (*deliverInterrupts)() = nullptr;
bool advancing = false;
}  // namespace

void AttachDevice(Device& device) {
  device.nextDevice = firstDevice;
  firstDevice = &device;
}

void SetInterruptDelivery(void (*deliver)()) { deliverInterrupts = deliver; }

void PlatformCall() {
  // An interrupt handler calls the platform too; it must not re-enter the
  // device loop or deliver a nested interrupt from inside one.
  if (advancing) return;
  advancing = true;
  for (Device* device = firstDevice; device; device = device->nextDevice) device->Advance();
  if (deliverInterrupts) deliverInterrupts();
  advancing = false;
}

void SettleDevices() {
  for (Device* device = firstDevice; device; device = device->nextDevice) device->Settle();
}

void IdleWait(unsigned long microseconds) {
  SettleDevices();
  pollfd descriptors[8];
  int count = 0;
  for (Device* device = firstDevice; device && count < 8; device = device->nextDevice) {
    pollfd wake = device->WakeEvent();
    if (wake.fd >= 0) descriptors[count++] = wake;
  }
  Time().WaitForInput(descriptors, count, microseconds);
}

}  // namespace hosted

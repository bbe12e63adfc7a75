#include "platform/hosted/pc/machine.h"

#include <poll.h>

#include "platform/hosted/linux/clock.h"
#include "platform/hosted/linux/stop_signals.h"

namespace hosted {
namespace {
Device* firstDevice = nullptr;
void (*deliverInterrupts)() = nullptr;
bool advancing = false;
bool delivering = false;
}  // namespace

void AttachDevice(Device& device) {
  device.nextDevice = firstDevice;
  firstDevice = &device;
}

void SetInterruptDelivery(void (*deliver)()) { deliverInterrupts = deliver; }

void PlatformCall() {
  // An interrupt handler calls the platform too. The devices go on while it
  // runs, as the hardware does (a character may arrive at any port during
  // the service), but no interrupt is delivered from inside one.
  if (advancing) return;
  advancing = true;
  RestartCallClock();
  for (Device* device = firstDevice; device; device = device->nextDevice) device->Advance();
  advancing = false;
  if (delivering) return;
  if (deliverInterrupts) {
    delivering = true;
    deliverInterrupts();
    delivering = false;
  }
  ActOnStopSignal();
}

void SettleDevices() {
  for (Device* device = firstDevice; device; device = device->nextDevice) device->Settle();
}

void IdleWait(unsigned long microseconds) {
  SettleDevices();
  pollfd descriptors[MaxWaitDescriptors];
  int count = 0;
  for (Device* device = firstDevice; device && count < MaxWaitDescriptors; device = device->nextDevice) {
    pollfd wake = device->WakeEvent();
    if (wake.fd >= 0) descriptors[count++] = wake;
  }
  Time().WaitForInput(descriptors, count, microseconds);
}

}  // namespace hosted

// The virtual PC underneath the program on Linux. Its devices (keyboard,
// UART, interrupt controller) are advanced at every platform call, and a
// pending interrupt is delivered there, before the call returns. The
// program calls the platform constantly while it waits, so this is enough.
#pragma once
#include <poll.h>

namespace hosted {

class Device {
 public:
  virtual ~Device() = default;
  // Moves what the outside end has sent into the device's registers and
  // raises its interrupt line when due.
  virtual void Advance() = 0;
  // The descriptor and events that wake an idle wait, fd -1 for none.
  virtual pollfd WakeEvent() const { return pollfd{-1, 0, 0}; }
  // Hands what the device has buffered for the outside to the host; the
  // program is about to wait.
  virtual void Settle() {}
  Device* nextDevice = nullptr;
};

// Devices are attached once and stay attached for the process.
void AttachDevice(Device& device);

// Delivers pending interrupts: installed by the interrupt controller model.
void SetInterruptDelivery(void (*deliver)());

// The first thing every platform call does.
void PlatformCall();

// Every device settles; called before the program sleeps.
void SettleDevices();

// Sleeps until a device's descriptor has input or `microseconds` pass.
void IdleWait(unsigned long microseconds);

}  // namespace hosted

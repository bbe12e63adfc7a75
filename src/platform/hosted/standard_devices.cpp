/*
 * Installs the interrupt controller and then the serial ports, once however often called.
 */
#include "platform/hosted/io_ports.h"
#include "platform/hosted/uart.h"

namespace hosted {

void InstallStandardDevices() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  InstallInterruptController();
  InstallSerialPorts();
}

}  // namespace hosted

/*
 * Sets up the standard devices once; attaching a serial port twice would loop the device list.
 */
#include "platform/hosted/pc/io_ports.h"
#include "platform/hosted/pc/uart.h"

namespace hosted {

void InstallStandardDevices() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  InstallInterruptController();
  InstallSerialPorts();
}

}  // namespace hosted

#include "platform/hosted/io_ports.h"

namespace hosted {

void InstallStandardDevices() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  InstallInterruptController();
}

}  // namespace hosted

// Port open and close.
#pragma once
#include <stdint.h>

#include "serial/port_settings.h"
#include "support/comm_port.h"

// What a port open found: Opened, or why the port stays closed (the
// number the start-up's report shows).
enum class [[nodiscard]] PortOpenResult : uint8_t {
  Opened = 0,
  NoSuchPort = 1,
  SpeedOutOfRange = 2,
  DataBitsOutOfRange = 3,
  StopBitsOutOfRange = 4,
  UnknownParity = 5,
  RingSizeOutOfRange = 6,
  NoRoomForRings = 7,
  NoPlainUart = 8,  // no UART answers there, or its FIFOs are on
  NoInterruptSlot = 9,
};

// Start-up step: every port closed with the driver's settings; chains ComExit.
void ComInit();
PortOpenResult ComOpen(CommPort port, int32_t speed, uint16_t dataBits, uint16_t stopBits, char parity,
                       const PortSettings& settings);
// False for a port outside 1 to 4 (a door file may name one).
bool ComIsOpen(CommPort port);
void ComClose(CommPort port);
void ComCloseKeepLine(CommPort port);
void ComExit();

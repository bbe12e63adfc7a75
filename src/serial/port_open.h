// Port open and close.
#pragma once
#include <stdint.h>

// Start-up step: every record to its default; chains ComExit.
void ComInit();
bool ComOpen(uint16_t port, int32_t speed, uint16_t dataBits, uint16_t stopBits, char parity);
void ComClose(uint16_t port);
void ComCloseKeepLine(uint16_t port);
void ComExit();
// Returns only when the port is open or the run is local. The speed is
// 32-bit so that a locked speed above 65535 programs the right divisor.
void OpenCallerPort(uint8_t port, uint32_t speed, uint8_t dataBits, uint8_t stopBits, char parity);

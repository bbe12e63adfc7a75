// Port open and close.
#pragma once
#include <stdint.h>

// Start-up step: every record to its default; chains ComExit.
void ComInit();
bool ComOpen(uint16_t port, int32_t speed, uint16_t dataBits, uint16_t stopBits, char parity);
void ComClose(uint16_t port);
void ComCloseKeepLine(uint16_t port);
void ComExit();

// The interrupt service, the rings and flow control.
#pragma once
#include <stdint.h>

#include "serial/port_records.h"

constexpr uint8_t Xon = 0x11;
constexpr uint8_t Xoff = 0x13;

void ComService(uint8_t slot);
bool ComPutChar(uint16_t port, char character);
bool ComGetChar(uint16_t port, char& character);
uint16_t ComTxCount(uint16_t port);
void ComFlushInput(uint16_t port);
void ComSetDtr(uint16_t port, bool on);
void ComSetRts(uint16_t port, bool on);

// Internal to the driver: the transmitter released, the remote throttled
// and released.
void RestartOutput(uint16_t port);
void ThrottleInput(uint16_t port);
void ReleaseInput(uint16_t port);
// The CTS, DSR and DCD holds from the port's ModemStatus; true when one holds.
bool SetLineHolds(PortRecord& record);

// Flow control: the transmitter held and released for the remote, the
// remote throttled and released when the receive ring fills.
#pragma once
#include <stdint.h>

#include "support/comm_port.h"

constexpr uint8_t Xon = 0x11;
constexpr uint8_t Xoff = 0x13;

void ComSetDtr(CommPort port, bool on);
void ComSetRts(CommPort port, bool on);
void RestartOutput(CommPort port);
void ThrottleInput(CommPort port);
void ReleaseInput(CommPort port);

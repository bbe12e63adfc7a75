// Flow control: the transmitter held and released for the remote, the
// remote throttled and released when the receive ring fills.
#pragma once
#include <stdint.h>

constexpr uint8_t Xon = 0x11;
constexpr uint8_t Xoff = 0x13;

void ComSetDtr(uint16_t port, bool on);
void ComSetRts(uint16_t port, bool on);
void RestartOutput(uint16_t port);
void ThrottleInput(uint16_t port);
void ReleaseInput(uint16_t port);

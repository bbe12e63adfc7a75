// The interrupt service, the rings and flow control.
#pragma once
#include <stdint.h>

void ComService(uint8_t slot);
bool ComPutChar(uint16_t port, char character);
bool ComGetChar(uint16_t port, char& character);
uint16_t ComTxCount(uint16_t port);
void ComFlushInput(uint16_t port);
void ComSetDtr(uint16_t port, bool on);
void ComSetRts(uint16_t port, bool on);

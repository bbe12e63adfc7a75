// The program's side of an open port: putting and taking characters, the
// input flush and the carrier.
#pragma once
#include <stdint.h>

bool ComPutChar(uint16_t port, char character);
bool ComGetChar(uint16_t port, char& character);
uint16_t ComTxCount(uint16_t port);
void ComFlushInput(uint16_t port);
// True while the modem status register shows DCD; the read is made now.
bool ComCarrier(uint16_t port);

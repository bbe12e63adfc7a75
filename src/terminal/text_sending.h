// The loop of every writer to the caller: each character waits with `Wait`,
// is shown on the local console when `shown`, and goes to the port.
#pragma once
#include "platform/console.h"
#include "serial/port_io.h"
#include "support/comm_port.h"
#include "support/counted_string.h"

template <void (*Wait)(CommPort)>
void SendEach(CommPort port, const Text& text, bool shown) {
  for (uint8_t i = 0; i < text.Length(); ++i) {
    if (port != 0) Wait(port);
    if (shown) ConsoleWrite(text[i]);
    if (port != 0) ComPutChar(port, text[i]);
  }
}

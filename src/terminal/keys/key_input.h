// Key input, with the time limit, the inactivity limit and the status rows
// kept as each wait goes on.
#pragma once
#include <stdint.h>

#include "support/comm_port.h"
#include "support/counted_string.h"

char AskKey(CommPort port, const Text& allowed, char enterKey);
uint8_t WaitForKey(CommPort port);

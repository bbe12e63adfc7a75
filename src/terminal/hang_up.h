// The modem hang-up sequence, then the end of the program.
#pragma once
#include "support/comm_port.h"

[[noreturn]] void HangUp(CommPort port);

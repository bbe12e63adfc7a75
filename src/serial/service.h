// The interrupt service: every pending cause of every port of a slot.
#pragma once
#include <stdint.h>

#include "serial/port_records.h"

void ComService(uint8_t slot);
// The CTS, DSR and DCD holds from the port's ModemStatus; true when one holds.
bool SetLineHolds(PortRecord& record);

/*
 * Defines the tables that the driver and its interrupt service share.
 */
#include "serial/port_records.h"

PortRecord Ports[PortCountMax + 1];
IrqRecord IrqSlots[PortCountMax + 1];

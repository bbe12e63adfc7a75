// The door-information file that the host writes for the caller.
#pragma once
#include <stdint.h>

#include "support/counted_string.h"
#include "support/door_record.h"

extern Text DoorFileName;

Text ChooseDoorFile();
// Start-up step; in local mode writes the local door file first.
void ReadDoorInfo();

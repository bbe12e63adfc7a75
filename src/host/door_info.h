// The door-information file that the host writes for the caller.
#pragma once
#include <stdint.h>

#include "support/counted_string.h"
#include "support/door_record.h"

// The door file the reader chose ("KVDOORS.DAT" before it has).
const Text& DoorFileName();
// An empty door record, the door file not chosen yet.
void ResetDoorInfo();
Text ChooseDoorFile();
// Start-up step; in local mode writes the local door file first.
void ReadDoorInfo();

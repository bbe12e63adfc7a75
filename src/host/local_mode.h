// Local mode: the program writes its own door-information file for a sysop
// at the console (QJ=ZAP and "/L").
#pragma once

#include "support/counted_string.h"

bool LocalModeRequested();
// Writes the door file `fileName` of a sysop at the console.
void WriteLocalDoorFile(const Text& fileName);

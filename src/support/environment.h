// Environment lookup: the value of a variable by name, without regard to
// case, with spaces trimmed at both ends.
#pragma once
#include <stdint.h>

#include "support/counted_string.h"

Text EnvironmentValue(const Text& name);

// Environment entry `index` ("name=value", counted from 0, cut to 255
// characters) into `entry`; false when there is no such entry.
bool ReadEnvironmentEntry(uint16_t index, Text& entry);

// Environment lookup: the value of a variable by name, without regard to
// case, with spaces trimmed at both ends.
#pragma once
#include "support/counted_string.h"

Text EnvironmentValue(const Text& name);

// The command line and its switches ("/NAME", "/NAME=value", "/NAME:value",
// "-" for "/", any case).
#pragma once
#include <stdint.h>

#include "support/counted_string.h"

// The command line that the switches are read from.
const Text& CommandLine();
// Replaces it; an empty line clears it.
void SetCommandLine(const Text& line);

// Start-up step: the command tail, a "/cmdline" file merged, "/DEBUG" echo.
void BuildCommandLine();
bool SwitchPresent(const Text& name);
Text SwitchValue(const Text& name);

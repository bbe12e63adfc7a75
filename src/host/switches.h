// The command line and its switches ("/NAME", "/NAME=value", "/NAME:value",
// "-" for "/", any case).
#pragma once
#include <stdint.h>

#include "support/counted_string.h"

extern Text CmdLine;

// Start-up step: the command tail, a "/cmdline" file merged, "/DEBUG" echo.
void BuildCommandLine();
bool SwitchPresent(const Text& name);
Text SwitchValue(const Text& name);

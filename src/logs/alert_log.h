// The sysop's alert log: HEYSYSOP.LOG in the data directory, or ALERT.LOG in
// the current directory, under one header line per run.
#pragma once
#include "support/counted_string.h"

void WriteAlert(const Text& text);

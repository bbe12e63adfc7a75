// The program's ordinary local text output (standard output), for messages
// the caller is not sent. Lines end in CR LF.
#pragma once
#include "support/counted_string.h"

void WriteLocal(const Text& text);
void WriteLocalLine(const Text& text);

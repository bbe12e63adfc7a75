// The writers of a call that is being ended (the time-outs' message, the
// modem hang-up): a character that the line holds back for a second is
// queued behind the hold, and so is the rest, instead of waited for. They
// go out if the caller lets them, and are dropped with the line otherwise.
#pragma once
#include "support/comm_port.h"
#include "support/counted_string.h"

void WriteBothEnding(CommPort port, const Text& text);
// To the port only (the local console in a local run).
void WriteRemoteEnding(CommPort port, const Text& text);

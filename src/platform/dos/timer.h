// The timer's own end: puts channel 0 back in the BIOS's mode.
#pragma once

void TimerRestore();

// Pauses of a length of each node's own: nodes that met at a file at the
// same moment wait different times, so they do not meet there again.
#pragma once
#include <stdint.h>

// A number below `bound` (0 when `bound` is 0), from a sequence that
// differs between nodes (the caller's record and node number) and between
// moments (the millisecond clock at each draw).
uint16_t JitterBelow(uint16_t bound);

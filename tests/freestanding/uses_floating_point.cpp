// Must fail the freestanding check: a real number needs a maths coprocessor
// (or the compiler's software routines, which the program does not have).
#include <stdint.h>

int32_t Average(int32_t total, int32_t count) { return static_cast<int32_t>(total / (count * 1.0)); }

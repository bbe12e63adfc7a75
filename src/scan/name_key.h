// The 32-bit key by which the message index names a sender or addressee.
#pragma once
#include <stdint.h>

#include "support/counted_string.h"

// The reflected CRC-32 register (polynomial EDB88320h) over the text's
// bytes, without the final inversion: case and spaces count.
uint32_t NameKey(const Text& text);

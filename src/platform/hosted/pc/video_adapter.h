// The display adapter that the hosted video BIOS answers for: a colour VGA
// in text mode 3; tests may put another one in.
#pragma once
#include <stdint.h>

namespace hosted {

struct VideoAdapter {
  uint8_t mode;              // interrupt 10h, AH = 0Fh
  uint8_t stateQuery;        // AL after AX = 1C00h
  uint8_t alternateSelect;   // AL after AX = 1200h, BL = 32h
  uint16_t egaInformation;   // CX after AH = 12h, BL = 10h, CX = FFFFh
};

constexpr VideoAdapter ColourVga{3, 0x1C, 0x12, 0x0009};

VideoAdapter& Adapter();

}  // namespace hosted

#include "support/jitter.h"

#include "platform/timing.h"
#include "support/door_record.h"

namespace {
uint32_t State = 0;
}  // namespace

uint16_t JitterBelow(uint16_t bound) {
  State ^= MillisecondClock() + static_cast<uint32_t>(DoorInfo.UserNumber) * 2654435761u +
           DoorInfo.NodeNumber;
  // A step of the 32-bit linear congruential generator of Numerical Recipes;
  // its high half is the better mixed.
  State = State * 1664525u + 1013904223u;
  return bound ? static_cast<uint16_t>((State >> 16) % bound) : 0;
}

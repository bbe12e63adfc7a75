// The hosted speaker records every tone with how long it sounded, so that
// tests can check a beep or a siren.
#pragma once
#include <stdint.h>

#include <vector>

namespace hosted {

struct Tone {
  uint16_t hertz;
  uint32_t milliseconds;
  bool operator==(const Tone&) const = default;
};

// Tones that have ended, oldest first.
std::vector<Tone>& RecordedTones();

}  // namespace hosted

// The repeated warning sweep, which a waiting local key can cut short.
#include "platform/bios_keyboard.h"
#include "platform/timing.h"
#include "support/sounds.h"

void RepeatSweep(uint16_t low, uint16_t high, uint16_t pause, int16_t count, bool stopOnKey) {
  if (count == 0) count = 1;
  while (count > 0) {
    FrequencySweep(low, high);
    --count;
    if (stopOnKey && BiosKeyWaiting()) return;  // the key stays to be read
    if (count > 0) WaitMilliseconds(pause);
  }
}

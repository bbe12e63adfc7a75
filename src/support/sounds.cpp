// The program's signals on the PC speaker. The steps of a sweep follow one
// another without a wait: each sounds as long as setting a tone takes.
#include "support/sounds.h"

#include "platform/bios_keyboard.h"
#include "platform/process.h"
#include "platform/speaker.h"
#include "platform/timing.h"

namespace {

void SweepUp(uint16_t low, uint16_t high) {
  for (uint32_t hertz = low; hertz <= high; ++hertz) SpeakerTone(static_cast<uint16_t>(hertz));
}

void SweepDown(uint16_t low, uint16_t high) {
  for (int32_t hertz = high; hertz >= low; --hertz) SpeakerTone(static_cast<uint16_t>(hertz));
}

// The first command-line parameter is exactly "/SHHH" (case counts).
bool SirenSilenced() {
  char tail[127];
  uint8_t length = CommandTail(tail);
  uint8_t first = 0;
  while (first < length && static_cast<uint8_t>(tail[first]) <= ' ') ++first;
  const char silence[] = "/SHHH";
  for (uint8_t i = 0; silence[i] != '\0'; ++i, ++first)
    if (first >= length || tail[first] != silence[i]) return false;
  return first == length || static_cast<uint8_t>(tail[first]) <= ' ';
}

}  // namespace

void ErrorBeep() {
  SpeakerTone(800);
  WaitMilliseconds(150);
  SpeakerTone(600);
  WaitMilliseconds(100);
  SpeakerOff();
}

void AlertSiren() {
  if (!SirenSilenced()) FrequencySweep(1760, 3520);
}

void FrequencySweep(uint16_t low, uint16_t high) {
  for (uint8_t pass = 0; pass < 5; ++pass) {
    SweepUp(low, high);
    SweepDown(low, high);
    SweepUp(low, high);
    SweepDown(low, high);
  }
  SpeakerOff();
}

// A waiting local key cuts the repeats short; the key stays to be read.
void RepeatSweep(uint16_t low, uint16_t high, uint16_t pause, int16_t count, bool stopOnKey) {
  if (count == 0) count = 1;
  while (count > 0) {
    FrequencySweep(low, high);
    --count;
    if (stopOnKey && BiosKeyWaiting()) return;
    if (count > 0) WaitMilliseconds(pause);
  }
}

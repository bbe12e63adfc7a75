/*
 * Keeps at most one tone sounding and records it when SpeakerOff or the next SpeakerTone ends it.
 * A frequency of 0 means silence, so nothing is recorded for it.
 */
#include "platform/speaker.h"

#include <unistd.h>

#include "platform/hosted/pc/speaker.h"

#include "platform/hosted/linux/clock.h"
#include "platform/hosted/pc/machine.h"

namespace hosted {
namespace {
std::vector<Tone> tones;
uint16_t soundingHertz = 0;
uint64_t soundingSince = 0;

void EndSoundingTone() {
  if (soundingHertz == 0) return;
  uint64_t now = Time().MonotonicMicroseconds();
  // Whole milliseconds, rounded down: 1999 microseconds are recorded as 1.
  tones.push_back(Tone{soundingHertz, static_cast<uint32_t>((now - soundingSince) / 1000u)});
  soundingHertz = 0;
}
}  // namespace

std::vector<Tone>& RecordedTones() { return tones; }

}  // namespace hosted

void SpeakerTone(uint16_t hertz) {
  hosted::PlatformCall();
  // Read before EndSoundingTone clears the frequency, or each step of a siren would ring the bell.
  bool wasSilent = hosted::soundingHertz == 0;
  hosted::EndSoundingTone();
  // A sound that starts from silence also rings the bell of a terminal.
  if (wasSilent && isatty(STDOUT_FILENO)) (void)!write(STDOUT_FILENO, "\a", 1);
  hosted::soundingHertz = hertz;
  hosted::soundingSince = hosted::Time().MonotonicMicroseconds();
}

void SpeakerOff() {
  hosted::PlatformCall();
  hosted::EndSoundingTone();
}

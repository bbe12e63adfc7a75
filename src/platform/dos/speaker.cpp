// The PC speaker, driven by timer channel 2 in square-wave mode.
#include "platform/speaker.h"

#include "platform/interrupts.h"

namespace {
constexpr uint32_t TimerHertz = 1193182;
constexpr uint16_t TimerControl = 0x43, TimerChannel2 = 0x42, SpeakerPort = 0x61;
}  // namespace

void SpeakerTone(uint16_t hertz) {
  if (hertz < 19) hertz = 19;  // the slowest the 16-bit divisor allows
  const uint16_t divisor = static_cast<uint16_t>(TimerHertz / hertz);
  PortOut(TimerControl, 0xB6);
  PortOut(TimerChannel2, static_cast<uint8_t>(divisor));
  PortOut(TimerChannel2, static_cast<uint8_t>(divisor >> 8));
  PortOut(SpeakerPort, PortIn(SpeakerPort) | 0x03);
}

void SpeakerOff() { PortOut(SpeakerPort, PortIn(SpeakerPort) & 0xFC); }

#include "share/open_mode.h"

#include "platform/dos_system.h"

namespace {
constexpr uint8_t ModesFromDos3[] = {0x20, 0x11, 0x02, 0x40, 0x41};
constexpr uint8_t ModesBeforeDos3[] = {0x00, 0x01, 0x02, 0x00, 0x01};
uint8_t Mode = 0x02;

// DOS's version cannot change while the program runs: it is asked once, at
// the first open, instead of at every one (0 until then).
uint8_t KnownMajorVersion = 0;

uint8_t MajorVersion() {
  if (KnownMajorVersion == 0) KnownMajorVersion = DosMajorVersion();
  return KnownMajorVersion;
}
}  // namespace

uint8_t OpenMode() { return Mode; }

void SetShareMode(ShareKind kind) {
  uint8_t index = static_cast<uint8_t>(kind);
  if (index >= sizeof ModesFromDos3) return;
  Mode = MajorVersion() >= 3 ? ModesFromDos3[index] : ModesBeforeDos3[index];
}

// Every key the caller gives comes through WaitForKey, which keeps the
// status rows fresh and enforces the time limit and the inactivity limit.
#include "terminal/keys/key_input.h"

#include "platform/bios_keyboard.h"
#include "platform/timing.h"
#include "serial/port_io.h"
#include "support/exit_chain.h"
#include "support/format.h"
#include "support/local_keyboard.h"
#include "terminal/keys/time_limits.h"
#include "terminal/screen.h"
#include "terminal/status/status_lines.h"
#include "terminal/writer.h"

namespace {

constexpr int32_t WarningBeforeLogOff = 60;
// The deadline of a wait that runs past midnight is moved back by 86399
// seconds once the clock reads a morning time.
constexpr int32_t LastSecondOfDay = 86399;
constexpr int32_t MorningEnds = 50000;

bool Contains(const Text& text, char c) {
  for (uint8_t i = 0; i < text.Length(); ++i)
    if (text[i] == c) return true;
  return false;
}

// The local key first; at most one key per pass.
uint8_t TakeKey(CommPort port) {
  if (BiosKeyWaiting()) {
    uint8_t key = ReadLocalKey();
    if (key == AltF2Key) EndProgram(0);
    return key;
  }
  char character;
  if (port != 0 && ComGetChar(port, character)) return static_cast<uint8_t>(character);
  return 0;
}

// The caller's unfinished line: the characters left of the cursor.
Text LineBeforeCursor() {
  Text line;
  uint8_t row = CursorRow();
  for (uint8_t column = 1; column < CursorColumn(); ++column) line.Append(CharAtScreen(column, row));
  return line;
}

void WarnOfLogOff(CommPort port) {
  Text line = LineBeforeCursor();
  for (int bell = 0; bell < 3; ++bell) {
    WriteRemote(port, "\a");
    WaitMilliseconds(1000);
  }
  WriteBoth(port, "\r\nYou have another minute to execute a\r\ncommand or you will be logged off!\r\n");
  WriteBoth(port, line);
}

}  // namespace

char AskKey(CommPort port, const Text& allowed, char enterKey) {
  Text accepted = AsciiUpperCase(allowed);
  for (;;) {
    char key = static_cast<char>(WaitForKey(port));
    if (key == '\r') key = enterKey;
    key = AsciiUpperCase(key);
    if (Contains(accepted, key)) return key;
  }
}

uint8_t WaitForKey(CommPort port) {
  bool warned = false;
  int32_t deadline = SecondsOfDay() + InactivityLimitSeconds;
  for (;;) {
    if (port != 0) CarrierCheck(port);
    UpdateStatusLines(port, MinutesLeft());
    uint8_t key = TakeKey(port);
    EndCallIfOutOfTime(port);
    if (deadline > LastSecondOfDay && SecondsOfDay() < MorningEnds) deadline -= LastSecondOfDay;
    if (!warned && SecondsOfDay() > deadline - WarningBeforeLogOff) {
      warned = true;
      WarnOfLogOff(port);
    }
    if (SecondsOfDay() > deadline) LogOffInactiveCaller(port);
    if (key == '\n') key = 0;
    if (key == 0) continue;
    NoteCallersKey();
    return key;
  }
}

// The BIOS keyboard of the virtual PC. On a terminal the keys come decoded
// by ncursesw; otherwise every byte of the console's input is one key, and a
// NUL byte introduces an extended key whose scan code is the next byte. A
// key is waiting when it can be read without blocking; after the input's
// end no key is ever waiting again.
#include "platform/bios_keyboard.h"

#include <errno.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <deque>
#include <vector>

#include "platform/hosted/dos/process_state.h"
#include "platform/hosted/linux/clock.h"
#include "platform/hosted/linux/local_console.h"
#include "platform/hosted/linux/stop_signals.h"
#include "platform/hosted/linux/terminal_display.h"
#include "platform/hosted/linux/terminal_keys.h"
#include "platform/hosted/pc/idle.h"
#include "platform/hosted/pc/keyboard.h"
#include "platform/hosted/pc/local_screen.h"
#include "platform/hosted/pc/machine.h"

namespace hosted {
namespace {

enum class Source { NotStarted, TypedOnly, TerminalKeys, InputBytes };

Source source = Source::NotStarted;
std::deque<KeyPair> typeAhead;
std::deque<uint8_t> inputBytes;  // read, not yet made into keys
struct LaterKey {
  uint64_t microseconds;
  KeyPair key;
};
std::vector<LaterKey> laterKeys;  // in the order typed
bool inputEnded = false;
constexpr KeyPair EnterKey{13, 28};
termios savedSettings;
bool settingsChanged = false;

int InputDescriptor() { return LocalConsoleDescriptors().input; }

class KeyboardDevice final : public Device {
 public:
  void Advance() override {}
  // Input wakes an idle wait until it ends.
  pollfd WakeEvent() const override {
    return pollfd{(source == Source::TypedOnly || inputEnded) ? -1 : InputDescriptor(), POLLIN, 0};
  }
  // Keys typed while the program waits for something else go to the
  // type-ahead buffer, as the BIOS's keyboard interrupt puts them there, so
  // that they do not keep waking the wait.
  void Settle() override;
};
KeyboardDevice device;

void RestoreInputSettings() {
  if (settingsChanged) tcsetattr(InputDescriptor(), TCSANOW, &savedSettings);
}

// A terminal whose screen is not drawn still gives its keys at once.
void KeysWithoutLineEditing(int descriptor) {
  if (tcgetattr(descriptor, &savedSettings) != 0) return;
  termios keys = savedSettings;
  keys.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
  keys.c_cc[VMIN] = 1;
  keys.c_cc[VTIME] = 0;
  settingsChanged = tcsetattr(descriptor, TCSANOW, &keys) == 0;
  AddEndStep(RestoreInputSettings);
}

void Start() {
  LocalScreen();
  AttachDevice(device);
  int input = InputDescriptor();
  inputEnded = input < 0;
  if (input >= 0 && isatty(input) && TerminalDisplayActive()) {
    source = Source::TerminalKeys;
    return;
  }
  source = Source::InputBytes;
  if (input >= 0 && isatty(input)) KeysWithoutLineEditing(input);
}

void MakeKeys() {
  while (!inputBytes.empty()) {
    uint8_t first = inputBytes.front();
    if (first != 0) {
      typeAhead.push_back(KeyPair{first, ScanCodeOf(first)});
      inputBytes.pop_front();
    } else if (inputBytes.size() >= 2) {
      inputBytes.pop_front();
      typeAhead.push_back(KeyPair{0, inputBytes.front()});
      inputBytes.pop_front();
    } else {
      if (inputEnded) inputBytes.clear();  // a NUL with no scan code after it
      return;
    }
  }
}

bool InputReadable(int timeoutMilliseconds) {
  pollfd descriptor{InputDescriptor(), POLLIN, 0};
  return poll(&descriptor, 1, timeoutMilliseconds) > 0;
}

void ReadInputBytes(int timeoutMilliseconds) {
  while (!inputEnded && InputReadable(timeoutMilliseconds)) {
    uint8_t buffer[256];
    ssize_t count = read(InputDescriptor(), buffer, sizeof buffer);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // No key comes after the end of input, nor after a read that failed;
    // the program decides what a failed keyboard means for the run.
    if (count <= 0) inputEnded = true;
    if (count < 0) StopForFailedKeyboard(DosResult::ReadFault);
    if (count > 0) inputBytes.insert(inputBytes.end(), buffer, buffer + count);
    timeoutMilliseconds = 0;
  }
  MakeKeys();
}

void TypeKeysDue() {
  uint64_t now = Time().MonotonicMicroseconds();
  size_t due = 0;
  while (due < laterKeys.size() && laterKeys[due].microseconds <= now) typeAhead.push_back(laterKeys[due++].key);
  laterKeys.erase(laterKeys.begin(), laterKeys.begin() + static_cast<long>(due));
}

// Brings in every key that can be read without blocking.
void Collect() {
  if (source == Source::NotStarted) Start();
  if (source == Source::TypedOnly) TypeKeysDue();
  if (source == Source::TerminalKeys && ReadTerminalKeys()) RedrawEverything(LocalScreen());
  if (source == Source::InputBytes) ReadInputBytes(0);
}

}  // namespace

void KeyboardDevice::Settle() {
  if (source != Source::NotStarted) Collect();
}

void TypeKey(KeyPair key) { typeAhead.push_back(key); }

void TypeKeyAt(uint64_t microseconds, KeyPair key) { laterKeys.push_back(LaterKey{microseconds, key}); }

uint8_t ScanCodeOf(uint8_t character) {
  switch (character) {
    case 8: return 14;
    case 9: return 15;
    case 10:
    case 13: return 28;
    case 27: return 1;
    case ' ': return 57;
    case '0': return 11;
    case '-': return 12;
    case '=': return 13;
    default: break;
  }
  if (character >= '1' && character <= '9') return static_cast<uint8_t>(character - '1' + 2);
  // Letters, in either case or with Ctrl.
  char letter = static_cast<char>(character <= 26 ? character + 'a' - 1 : character | 0x20);
  static const char* const letterRows[3] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static const uint8_t rowStarts[3] = {16, 30, 44};
  for (int row = 0; row < 3; ++row)
    for (int i = 0; letterRows[row][i]; ++i)
      if (letterRows[row][i] == letter) return static_cast<uint8_t>(rowStarts[row] + i);
  return 0;
}

void UseTypedKeysOnly() {
  if (source == Source::NotStarted) AttachDevice(device);
  source = Source::TypedOnly;
  typeAhead.clear();
  inputBytes.clear();
  laterKeys.clear();
}

int KeysWaiting() { return static_cast<int>(typeAhead.size()); }

}  // namespace hosted

bool BiosKeyWaiting() {
  hosted::PlatformCall();
  hosted::Collect();
  if (!hosted::typeAhead.empty()) return true;
  hosted::NoteIdlePoll();
  return false;
}

void BiosReadKey(uint8_t& character, uint8_t& scan) {
  hosted::PlatformCall();
  for (hosted::Collect(); hosted::typeAhead.empty(); hosted::Collect()) {
    if (hosted::source == hosted::Source::TypedOnly) {
      fprintf(stderr, "BiosReadKey: no key typed\n");
      abort();
    }
    // A keyboard whose input has ended can give no key again: the read is
    // answered with Enter, the key the program's waits for a key ask for.
    if (hosted::inputEnded) {
      hosted::TypeKey(hosted::EnterKey);
      continue;
    }
    // The BIOS waits for the next key, here asleep; a stop signal ends the
    // wait at the platform call.
    hosted::IdleWait(1000000);
    hosted::PlatformCall();
  }
  hosted::KeyPair key = hosted::typeAhead.front();
  hosted::typeAhead.pop_front();
  hosted::NoteActivity();
  character = key.character;
  scan = key.scan;
}

void DosFlushKeyboard() {
  hosted::PlatformCall();
  hosted::Collect();
  hosted::typeAhead.clear();
}

// Environment lookup by name, without regard to case.
#include "support/environment.h"

#include "platform/process.h"
#include "support/format.h"

namespace {

// The position of the entry's first "=", or its length when it has none.
uint8_t EqualsPosition(const Text& entry) {
  for (uint8_t i = 0; i < entry.Length(); ++i)
    if (entry[i] == '=') return i;
  return entry.Length();
}

}  // namespace

bool ReadEnvironmentEntry(uint16_t index, Text& entry) {
  uint16_t length;
  if (!EnvironmentEntry(index, entry.text, entry.Capacity, length)) return false;
  entry.length = static_cast<uint8_t>(length);
  return true;
}

// Every entry is looked at: when a name is set twice, the last one counts.
Text EnvironmentValue(const Text& name) {
  Text value;
  if (name.Empty()) return value;
  Text wanted = AsciiUpperCase(name);
  Text entry;
  for (uint16_t index = 0; ReadEnvironmentEntry(index, entry); ++index) {
    uint8_t equals = EqualsPosition(entry);
    if (equals < entry.Length() && AsciiUpperCase(TrimChar(TrimMode::Both, ' ', entry.Slice(0, equals))) == wanted)
      value = TrimChar(TrimMode::Both, ' ', entry.Slice(static_cast<uint8_t>(equals + 1), 255));
  }
  return value;
}

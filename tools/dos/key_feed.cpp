// KEYFEED.EXE [KEY]: stays resident and types a key into the BIOS keyboard
// buffer every half second while the buffer is empty, so that a program run
// after it at a console nobody types on gets its prompts answered, even
// prompts that first empty the type-ahead. KEY is the BIOS key word in four
// hex digits, scan code then character (6900 is Alt-F2); a space when
// absent.
#include "platform/dos/far_access.h"
#include "platform/interrupts.h"
#include "platform/process.h"
#include "resident.h"
#include "run/program_main.h"

namespace {

constexpr uint16_t BiosData = 0x40;
constexpr uint16_t BufferHead = 0x1A, BufferTail = 0x1C, BufferStart = 0x80, BufferEnd = 0x82;
constexpr uint16_t SpaceKey = 0x3920;  // scan code 39h, character 20h
constexpr uint8_t TicksBetweenKeys = 9;
constexpr uint8_t UserTimerVector = 0x1C;

uint8_t ticks = 0;
uint16_t typedKey = SpaceKey;

// The key word of the command tail, or the space.
uint16_t KeyOfCommandTail() {
  char tail[127];
  const uint8_t length = CommandTail(tail);
  uint16_t key = 0;
  uint8_t digits = 0;
  for (uint8_t i = 0; i < length; ++i) {
    const char c = tail[i];
    const int value = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : -1;
    if (value < 0) continue;
    key = static_cast<uint16_t>(key << 4 | value);
    ++digits;
  }
  return digits == 4 ? key : SpaceKey;
}

void TypeKey(uint16_t key) {
  const uint16_t head = dos::PeekFar<uint16_t>(BiosData, BufferHead);
  const uint16_t tail = dos::PeekFar<uint16_t>(BiosData, BufferTail);
  if (head != tail) return;
  uint16_t next = tail + 2;
  if (next >= dos::PeekFar<uint16_t>(BiosData, BufferEnd))
    next = dos::PeekFar<uint16_t>(BiosData, BufferStart);
  dos::PokeFar<uint16_t>(BiosData, tail, key);
  dos::PokeFar<uint16_t>(BiosData, BufferTail, next);
}

// Called from the user timer vector; the BIOS's timer handler sends the end
// of interrupt itself.
void OnTick(uint8_t) {
  if (++ticks < TicksBetweenKeys) return;
  ticks = 0;
  TypeKey(typedKey);
}

}  // namespace

void ProgramMain() {
  typedKey = KeyOfCommandTail();
  SetInterruptService(OnTick);
  SetInterruptVector(UserTimerVector, InterruptEntryAddress(1));
  StayResident();
}

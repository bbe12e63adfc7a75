// The 32 lines of the door-information file, in order: the field of the
// door record each one fills, and what the local-mode file writes on it.
#pragma once
#include <stdint.h>

enum class DoorLineKind : uint8_t { Number32, Number16, Number8, Flag, Text30, Text80, Text12 };

// What the local door file writes on a line.
enum class LocalLineSource : uint8_t {
  FixedText,     // `localText` itself
  SwitchFlag,    // "TRUE" when the switch `localText` is given, else "FALSE"
  SwitchNumber,  // the value of the switch `localText`, "0" without one
  SystemPath,    // the system directory the program finds
  SecondsOfDay,  // the seconds since midnight
};

struct DoorFileLine {
  DoorLineKind kind;
  uint16_t field;     // the offset of its field in the door record
  const char* label;  // the problem report's label of a number line
  LocalLineSource localSource;
  const char* localText;
};

constexpr uint8_t DoorFileLineCount = 32;
extern const DoorFileLine DoorFileLines[DoorFileLineCount];

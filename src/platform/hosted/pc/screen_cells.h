// The cells of the virtual PC's text screen and its cursor, the layout of
// text video memory.
#pragma once
#include <stdint.h>

namespace hosted {

constexpr int ScreenColumns = 80;
constexpr int ScreenRows = 25;
constexpr uint8_t PlainAttribute = 0x07;

struct ScreenCell {
  uint8_t character;
  uint8_t attribute;
  bool operator==(const ScreenCell&) const = default;
};

// Columns and rows count from 0 here.
struct ScreenState {
  ScreenCell cells[ScreenRows][ScreenColumns];
  int cursorColumn;
  int cursorRow;
};

}  // namespace hosted

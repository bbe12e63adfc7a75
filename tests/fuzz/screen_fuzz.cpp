// The local console and screen kit under any sequence of writes: teletype
// bytes (control characters included), the writers, direct screen writes
// at any position, and saves and restores of any rectangle. The cursor
// must stay on the 80 x 25 screen and nothing may be touched outside it.
#include "fuzz_run.h"
#include "platform/console.h"
#include "platform/hosted/pc/local_screen.h"
#include "support/local_output.h"
#include "support/screen_writes.h"
#include "terminal/screen.h"

namespace {

void CheckCursor() {
  const hosted::ScreenState& screen = hosted::LocalScreen();
  if (screen.cursorColumn < 0 || screen.cursorColumn >= hosted::ScreenColumns || screen.cursorRow < 0 ||
      screen.cursorRow >= hosted::ScreenRows)
    __builtin_trap();
  if (CursorColumn() < 1 || CursorColumn() > 80 || CursorRow() < 1 || CursorRow() > 25) __builtin_trap();
}

void RunOperation(fuzzing::InputBytes& input) {
  switch (input.Byte() % 8) {
    case 0: ConsoleWrite(static_cast<char>(input.Byte())); break;
    case 1: StandardOutputWrite(static_cast<char>(input.Byte())); break;
    case 2: WriteLocalLine(input.CountedText()); break;
    case 3: {
      uint8_t column = input.Byte(), row = input.Byte(), attribute = input.Byte();
      PutText(column, row, attribute, input.CountedText());
      break;
    }
    case 4: {
      uint8_t column = input.Byte(), row = input.Byte(), foreground = input.Byte(), background = input.Byte();
      WriteAtPosition(column, row, foreground, background, input.CountedText());
      break;
    }
    case 5: {
      uint8_t first = input.Byte(), second = input.Byte(), row = input.Byte();
      uint8_t foreground = input.Byte(), background = input.Byte();
      DrawHorizontalLine(first, second, row, foreground, background, static_cast<LineStyle>(input.Byte()));
      break;
    }
    case 6: SaveScreen(input.Byte()); break;
    default: {
      uint8_t slot = input.Byte(), firstColumn = input.Byte(), firstRow = input.Byte();
      uint8_t lastColumn = input.Byte(), lastRow = input.Byte();
      uint8_t targetColumn = input.Byte();
      RestoreScreenArea(slot, firstColumn, firstRow, lastColumn, lastRow, targetColumn, input.Byte());
      CharAtScreen(input.Byte(), input.Byte());
      break;
    }
  }
  CheckCursor();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::RunProgramCode([&] {
    DetectVideo();
    StartScreenKit();
    ConsoleOpen();
    fuzzing::InputBytes input(data, size);
    while (!input.Empty()) RunOperation(input);
  });
  return 0;
}

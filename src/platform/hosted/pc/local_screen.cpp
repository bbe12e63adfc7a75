#include "platform/hosted/pc/local_screen.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/process.h"
#include "platform/hosted/dos/process_state.h"
#include "platform/hosted/linux/clock.h"
#include "platform/hosted/linux/local_console.h"
#include "platform/hosted/linux/stop_signals.h"
#include "platform/hosted/linux/terminal_display.h"
#include "platform/hosted/pc/idle.h"
#include "platform/hosted/pc/machine.h"

namespace hosted {
namespace {

enum class Shown { NotStarted, Bytes, Terminal, Captured };

ScreenState screen;
const char LastScreenLost[] = "Unable to write to the local screen: 29: Write fault";
Shown shown = Shown::NotStarted;
std::function<void(uint8_t)> capture;
bool attached = false;

// Draws the changed cells on the terminal (or writes the console's bytes
// to an output that is no terminal) at most every 20 ms while the program
// runs, and at once before it waits, so a stream of console characters
// costs few updates of the terminal and few writes.
class ScreenDevice final : public Device {
 public:
  void Advance() override {
    if (changed && CallMicroseconds() - lastDrawn >= DrawInterval) Draw();
  }
  void Settle() override {
    if (changed) Draw();
  }
  // Waits for the output to take each piece, so none is lost to a full pipe
  // or a terminal that holds its output; a stop signal ends the wait with
  // the rest kept. A run being stopped gives up an output that keeps it
  // waiting. An output that fails takes nothing more, and the run ends as a
  // failed write does.
  void WritePendingBytes() {
    int output = LocalConsoleDescriptors().output;
    size_t written = 0;
    while (output >= 0 && !failed && written < pendingBytes.size()) {
      if (!WaitForDescriptor(output, POLLOUT)) {
        failed = RunStopping();
        break;
      }
      size_t piece = pendingBytes.size() - written < SafeWrite ? pendingBytes.size() - written : SafeWrite;
      ssize_t result = write(output, pendingBytes.data() + written, piece);
      if (result > 0) {
        written += static_cast<size_t>(result);
      } else if (result == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
        failed = true;
        StopForFailedOutput(DosResult::WriteFault);
        // The last screen, drawn once the run has ended, can only be told of.
        if (Process().ending) ReportEnd(LastScreenLost, sizeof LastScreenLost - 1);
      }
    }
    pendingBytes.erase(0, failed ? std::string::npos : written);
  }
  bool changed = false;
  std::string pendingBytes;

 private:
  static constexpr uint64_t DrawInterval = 20000;
  static constexpr size_t SafeWrite = 512;  // what poll promises a pipe or tty takes
  bool failed = false;
  void Draw() {
    if (shown == Shown::Terminal) DrawChangedCells(screen);
    WritePendingBytes();
    changed = false;
    lastDrawn = CallMicroseconds();
  }
  uint64_t lastDrawn = 0;
};
ScreenDevice device;

void Blank() {
  for (auto& row : screen.cells)
    for (auto& cell : row) cell = ScreenCell{' ', PlainAttribute};
  screen.cursorColumn = 0;
  screen.cursorRow = 0;
}

void Changed() {
  device.changed = true;
  NoteActivity();
}

void WriteDump() {
  const char* file = getenv("KVSCAN_SCREEN_DUMP");
  if (!file || !*file) return;
  int fd = open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  static_assert(sizeof(screen.cells) == ScreenColumns * ScreenRows * 2);
  (void)!write(fd, screen.cells, sizeof(screen.cells));
  close(fd);
}

void FinishScreen() {
  device.WritePendingBytes();
  if (shown == Shown::Terminal) {
    DrawChangedCells(screen);
    EndTerminalDisplay(screen.cursorColumn, screen.cursorRow);
  }
  WriteDump();
}

void Start() {
  Blank();
  if (!attached) {
    AttachDevice(device);
    AddEndStep(FinishScreen);
  }
  attached = true;
  if (capture) {
    shown = Shown::Captured;
    return;
  }
  int output = LocalConsoleDescriptors().output;
  shown = output >= 0 && isatty(output) && StartTerminalDisplay() ? Shown::Terminal : Shown::Bytes;
}

void ScrollUp() {
  uint8_t attribute = screen.cells[screen.cursorRow][screen.cursorColumn].attribute;
  for (int row = 1; row < ScreenRows; ++row)
    for (int column = 0; column < ScreenColumns; ++column)
      screen.cells[row - 1][column] = screen.cells[row][column];
  for (auto& cell : screen.cells[ScreenRows - 1]) cell = ScreenCell{' ', attribute};
}

void LineFeed() {
  if (screen.cursorRow == ScreenRows - 1)
    ScrollUp();
  else
    ++screen.cursorRow;
}

void ShowByte(uint8_t character) {
  if (shown == Shown::Captured) {
    capture(character);
  } else if (shown == Shown::Bytes) {
    device.pendingBytes += static_cast<char>(character);
  } else if (character == 7) {
    RingTerminalBell();
  }
}

}  // namespace

ScreenState& LocalScreen() {
  if (shown == Shown::NotStarted) Start();
  return screen;
}

void TeletypeWrite(uint8_t character) {
  LocalScreen();
  ShowByte(character);
  switch (character) {
    case 7:
      return;
    case 8:
      if (screen.cursorColumn > 0) --screen.cursorColumn;
      break;
    case 10:
      LineFeed();
      break;
    case 13:
      screen.cursorColumn = 0;
      break;
    default:
      screen.cells[screen.cursorRow][screen.cursorColumn].character = character;
      if (++screen.cursorColumn == ScreenColumns) {
        screen.cursorColumn = 0;
        LineFeed();
      }
  }
  Changed();
}

void WriteScreenCell(int column, int row, ScreenCell cell) {
  ScreenCell& target = LocalScreen().cells[row][column];
  if (target == cell) return;
  target = cell;
  Changed();
}

void CaptureConsole(std::function<void(uint8_t)> target) {
  capture = std::move(target);
  shown = Shown::NotStarted;
  if (capture) Start();
}

}  // namespace hosted

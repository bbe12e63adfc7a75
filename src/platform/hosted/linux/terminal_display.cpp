#include "platform/hosted/linux/terminal_display.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <langinfo.h>
#include <locale.h>
#include <string.h>
#include <term.h>
#include <unistd.h>

#include <string>

#include "platform/hosted/linux/code_page.h"
#include "platform/hosted/linux/local_console.h"
#include "platform/hosted/linux/terminal_keys.h"

namespace hosted {
namespace {

SCREEN* terminal = nullptr;
int terminalDescriptor = -1;
FILE* terminalOutput = nullptr;
FILE* terminalInput = nullptr;
ScreenCell drawn[ScreenRows][ScreenColumns];
bool drawnValid = false;
bool sixteenColours = false;

std::string Capability(const char* name) {
  char* value = tigetstr(name);
  return (value && value != reinterpret_cast<char*>(-1)) ? value : "";
}

// ncursesw enters the terminal's alternate screen at its first update;
// leaving it again at once, before anything is drawn, keeps the drawing on
// the normal screen, which is cleared by the next update.
void StayOnTheNormalScreen() {
  std::string leave = Capability("rmcup");
  if (leave.empty()) return;
  refresh();
  (void)!write(terminalDescriptor, leave.data(), leave.size());
  clearok(stdscr, TRUE);
}

void UseUtf8Locale() {
  setlocale(LC_CTYPE, "");
  if (strcmp(nl_langinfo(CODESET), "UTF-8") != 0) setlocale(LC_CTYPE, "C.UTF-8");
}

// The PC's colour numbers in the terminal's order.
constexpr short TerminalColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                     COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Attribute 07h is the terminal's own colours; others get a colour pair
// made on first use.
void ColoursOf(uint8_t attribute, short& pair, attr_t& extra) {
  pair = 0;
  extra = A_NORMAL;
  if (attribute == PlainAttribute || !has_colors()) return;
  int foreground = attribute & 0x0F;
  int background = (attribute >> 4) & 0x07;
  bool bright = foreground >= 8;
  if (bright && !sixteenColours) extra = A_BOLD;
  short fg = static_cast<short>(TerminalColour[foreground & 7] + (bright && sixteenColours ? 8 : 0));
  pair = static_cast<short>(1 + background * 16 + foreground);
  if (pair >= COLOR_PAIRS) {
    pair = 0;
    return;
  }
  short oldFg, oldBg;
  pair_content(pair, &oldFg, &oldBg);
  if (oldFg != fg || oldBg != TerminalColour[background]) init_pair(pair, fg, TerminalColour[background]);
}

void DrawCell(int column, int row, ScreenCell cell) {
  wchar_t glyph[2] = {static_cast<wchar_t>(CodePageToUnicode(cell.character)), L'\0'};
  short pair;
  attr_t extra;
  ColoursOf(cell.attribute, pair, extra);
  cchar_t shown;
  setcchar(&shown, glyph, extra, pair, nullptr);
  mvadd_wch(row, column, &shown);
}

}  // namespace

bool StartTerminalDisplay() {
  ConsoleDescriptors console = LocalConsoleDescriptors();
  UseUtf8Locale();
  terminalDescriptor = console.output;
  terminalOutput = fdopen(dup(console.output), "w");
  int input = (console.input >= 0 && isatty(console.input)) ? console.input : console.output;
  terminalInput = fdopen(dup(input), "r");
  terminal = newterm(nullptr, terminalOutput, terminalInput);
  if (!terminal) return false;
  set_term(terminal);
  StayOnTheNormalScreen();
  raw();  // Ctrl-C and Ctrl-S are keys, as on the PC's keyboard
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(25);
  if (has_colors()) {
    start_color();
    sixteenColours = COLORS >= 16;
  }
  DefineModifiedFunctionKeys();
  drawnValid = false;
  return true;
}

bool TerminalDisplayActive() { return terminal != nullptr; }

void DrawChangedCells(const ScreenState& screen) {
  if (!terminal) return;
  for (int row = 0; row < ScreenRows; ++row) {
    for (int column = 0; column < ScreenColumns; ++column) {
      const ScreenCell& cell = screen.cells[row][column];
      if (drawnValid && drawn[row][column] == cell) continue;
      DrawCell(column, row, cell);
      drawn[row][column] = cell;
    }
  }
  drawnValid = true;
  move(screen.cursorRow, screen.cursorColumn);
  refresh();
}

void RedrawEverything(const ScreenState& screen) {
  drawnValid = false;
  clearok(stdscr, TRUE);
  DrawChangedCells(screen);
}

void RingTerminalBell() {
  if (terminal) beep();
}

void EndTerminalDisplay(int cursorColumn, int cursorRow) {
  if (!terminal) return;
  std::string moveCursor;
  if (char* to = tiparm(Capability("cup").c_str(), cursorRow, cursorColumn)) moveCursor = to;
  endwin();
  fflush(terminalOutput);
  delscreen(terminal);
  terminal = nullptr;
  fclose(terminalOutput);
  fclose(terminalInput);
  // Leaving the alternate screen moved the cursor; the shell goes on where
  // the program left it, as after a DOS program.
  (void)!write(terminalDescriptor, moveCursor.data(), moveCursor.size());
}

}  // namespace hosted

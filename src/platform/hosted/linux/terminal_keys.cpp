/*
 * Turns what ncursesw reports into BIOS character and scan code pairs and passes them to TypeKey.
 * DefineModifiedFunctionKeys fills the map that TypeKeyCode searches, so it runs once the curses
 * screen exists and before keys are read. ReadTerminalKeys then drains the input, sending Esc down
 * a path of its own because it may begin an Alt combination. A resize arrives as a key code too,
 * but only sets a flag for the caller.
 */
#include "platform/hosted/linux/terminal_keys.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <map>
#include <string>

#include "platform/hosted/linux/code_page.h"
#include "platform/hosted/pc/keyboard.h"

namespace hosted {
namespace {

// The values are xterm's modifier parameters, which XtermSequence writes into the sequence as
// digits.
enum Modifier { Plain = 1, Shift = 2, Alt = 3, Ctrl = 5 };

// curses key code -> scan code of the BIOS extended key
std::map<int, uint8_t> functionKeyScans;
// The terminal changed size during the latest ReadTerminalKeys.
bool resized = false;

const std::map<int, uint8_t> editingKeyScans = {
    {KEY_HOME, 71}, {KEY_UP, 72},    {KEY_PPAGE, 73}, {KEY_LEFT, 75}, {KEY_RIGHT, 77},
    {KEY_END, 79},  {KEY_DOWN, 80},  {KEY_NPAGE, 81}, {KEY_IC, 82},   {KEY_DC, 83},
    {KEY_BTAB, 15}};

// F1 to F12 (n from 1) with a modifier.
uint8_t FunctionKeyScan(int n, Modifier modifier) {
  // F11 and F12 lie outside the run of ten: Ctrl-F3 gives 94 + 3 - 1 = 96, Alt-F12 gives 139 + 12
  // - 11 = 140.
  int firstOfTen = modifier == Plain ? 59 : modifier == Shift ? 84 : modifier == Ctrl ? 94 : 104;
  int eleventh = modifier == Plain ? 133 : modifier == Shift ? 135 : modifier == Ctrl ? 137 : 139;
  return static_cast<uint8_t>(n <= 10 ? firstOfTen + n - 1 : eleventh + n - 11);
}

// Shift-F1 becomes Esc [1;2P and Ctrl-F5 becomes Esc [15;5~.
std::string XtermSequence(int n, Modifier modifier) {
  static const char* const tails[12] = {"P",   "Q",   "R",   "S",   "15", "17",
                                        "18",  "19",  "20",  "21",  "23", "24"};
  std::string number = std::to_string(static_cast<int>(modifier));
  if (n <= 4) return "\x1b[1;" + number + tails[n - 1];
  return std::string("\x1b[") + tails[n - 1] + ";" + number + "~";
}

// Zero means that the key has no Alt form here; TypeWithAlt then types nothing.
uint8_t AltScanOf(wint_t key) {
  if (key >= '1' && key <= '9') return static_cast<uint8_t>(120 + key - '1');
  if (key == '0') return 129;
  if (key == '-') return 130;
  if (key == '=') return 131;
  if ((key >= 'a' && key <= 'z') || (key >= 'A' && key <= 'Z')) return ScanCodeOf(static_cast<uint8_t>(key));
  return 0;
}

void TypeCharacter(wint_t key) {
  // Many terminals send DEL for the Backspace key.
  if (key == 127) {
    TypeKey(KeyPair{8, 14});
    return;
  }
  uint8_t character;
  // A character that UnicodeToCodePage rejects types no key.
  if (UnicodeToCodePage(static_cast<char32_t>(key), character)) TypeKey(KeyPair{character, ScanCodeOf(character)});
}

void TypeKeyCode(int code) {
  if (code == KEY_RESIZE) {
    resized = true;
  } else if (code == KEY_ENTER) {
    TypeKey(KeyPair{13, 28});
  } else if (code == KEY_BACKSPACE) {
    TypeKey(KeyPair{8, 14});
  } else if (auto editing = editingKeyScans.find(code); editing != editingKeyScans.end()) {
    TypeKey(KeyPair{0, editing->second});
  } else if (auto function = functionKeyScans.find(code); function != functionKeyScans.end()) {
    TypeKey(KeyPair{0, function->second});
  }
}

void TypeDecoded(int status, wint_t key) {
  if (status == KEY_CODE_YES)
    TypeKeyCode(static_cast<int>(key));
  else
    TypeCharacter(key);
}

// A terminal sends Alt with a key as Esc followed by the key.
bool TypeWithAlt(int status, wint_t key) {
  uint8_t scan = 0;
  if (status == OK) {
    scan = AltScanOf(key);
  } else {
    for (int n = 1; n <= 12; ++n)
      if (static_cast<int>(key) == KEY_F(n)) scan = FunctionKeyScan(n, Alt);
  }
  if (scan) TypeKey(KeyPair{0, scan});
  return scan != 0;
}

// The display sets nodelay, so get_wch returns ERR at once when nothing follows, and Esc is typed
// alone. A following key without an Alt form is typed after the Esc, so neither is lost.
void TypeAfterEscape() {
  wint_t key;
  int status = get_wch(&key);
  if (status != ERR && TypeWithAlt(status, key)) return;
  TypeKey(KeyPair{27, 1});
  if (status != ERR) TypeDecoded(status, key);
}

}  // namespace

void DefineModifiedFunctionKeys() {
  functionKeyScans.clear();
  int nextCode = KEY_MAX + 1;
  for (int n = 1; n <= 12; ++n) functionKeyScans[KEY_F(n)] = FunctionKeyScan(n, Plain);
  for (Modifier modifier : {Shift, Ctrl, Alt}) {
    for (int n = 1; n <= 12; ++n) {
      std::string sequence = XtermSequence(n, modifier);
      int code = key_defined(sequence.c_str());
      // A positive code means ncursesw already knows the sequence; that code is kept and only
      // mapped to its scan code.
      if (code <= 0) {
        code = nextCode++;
        define_key(sequence.c_str(), code);
      }
      functionKeyScans[code] = FunctionKeyScan(n, modifier);
    }
  }
}

bool ReadTerminalKeys() {
  resized = false;
  wint_t key;
  for (int status = get_wch(&key); status != ERR; status = get_wch(&key)) {
    if (status == OK && key == 27)
      TypeAfterEscape();
    else
      TypeDecoded(status, key);
  }
  return resized;
}

}  // namespace hosted

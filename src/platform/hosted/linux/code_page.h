// Code page 437, the character set of the PC's text screen, as Unicode.
#pragma once
#include <stdint.h>

namespace hosted {

// The Unicode character shown for a screen byte (NUL shows as a space).
char32_t CodePageToUnicode(uint8_t character);

// The screen byte of a Unicode character typed at a terminal; false when
// the code page has none.
bool UnicodeToCodePage(char32_t unicode, uint8_t& character);

}  // namespace hosted

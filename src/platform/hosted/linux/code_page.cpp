/*
 * Translates between screen bytes and Unicode with two glyph tables around the ASCII range. The
 * directions are deliberately uneven: output gives glyphs to control bytes, while input passes
 * values below 128 through unchanged.
 */
#include "platform/hosted/linux/code_page.h"

namespace hosted {
namespace {

// Bytes 0 to 31 and 127 to 255; 32 to 126 are ASCII.
constexpr char32_t LowGlyphs[32] = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

// Entry 0 belongs to byte 127, so a byte's index is its value minus 127: 130 selects entry 3, é.
// The order must not change, as both directions depend on it.
constexpr char32_t HighGlyphs[129] = {
    U'\u2302',
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U'\u00A0'};

}  // namespace

char32_t CodePageToUnicode(uint8_t character) {
  if (character < 32) return LowGlyphs[character];
  if (character < 127) return character;
  return HighGlyphs[character - 127];
}

bool UnicodeToCodePage(char32_t unicode, uint8_t& character) {
  if (unicode < 128) {
    character = static_cast<uint8_t>(unicode);
    return true;
  }
  // The search starts at 128, so glyphs shown for bytes 1 to 31 and 127 are not found: U+2190
  // returns false although byte 27 displays it. On failure `character` is left untouched.
  for (int code = 128; code < 256; ++code) {
    if (HighGlyphs[code - 127] == unicode) {
      character = static_cast<uint8_t>(code);
      return true;
    }
  }
  return false;
}

}  // namespace hosted

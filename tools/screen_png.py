#!/usr/bin/python3
"""Renders a PC text screen dump (80 x 25 cells of character and attribute,
4000 bytes, as KVSCAN_SCREEN_DUMP and SCRDUMP.EXE write it) as a PNG, with
the PC's 8 x 16 code page 437 font and its 16 colours.

Usage: screen_png.py DUMP OUT.png [--font PSF]

Needs Debian's python3-pil and console-data (its default8x16 console font
holds every CP437 glyph); run it with /usr/bin/python3, whose library
has PIL."""

import argparse
import gzip
import struct

from PIL import Image

COLUMNS, ROWS = 80, 25
DUMP_SIZE = COLUMNS * ROWS * 2
FONT = "/usr/share/consolefonts/default8x16.psf.gz"
GLYPH_WIDTH, GLYPH_HEIGHT = 8, 16

# The text-mode palette: black, blue, green, cyan, red, magenta, brown,
# light grey, then the bright eight.
PALETTE = [(0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
           (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
           (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
           (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF)]

# Codes 0-31 and 127 are pictures on the PC's screen; Python's cp437 codec
# gives them as control characters.
PICTURE_CODES = (" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼")
HOUSE = "⌂"


def cp437_character(code):
    """The Unicode character that the PC shows for byte `code`."""
    if code < 32:
        return PICTURE_CODES[code]
    if code == 127:
        return HOUSE
    return bytes([code]).decode("cp437")


def read_psf(path):
    """(glyph bitmaps, {character: glyph number}) of a PSF 1 or 2 font of
    8 x 16 glyphs with a Unicode table."""
    with (gzip.open(path) if path.endswith(".gz") else open(path, "rb")) as f:
        data = f.read()
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count, start, size = (512 if mode & 1 else 256), 4, height
        width, has_table = 8, bool(mode & 2)
    else:
        _, _, start, flags, count, size, height, width = struct.unpack("<8I", data[:32])
        has_table = bool(flags & 1)
    if (width, height) != (GLYPH_WIDTH, GLYPH_HEIGHT) or not has_table:
        raise SystemExit("%s: need an 8 x 16 font with a Unicode table" % path)
    glyphs = [data[start + i * size:start + (i + 1) * size] for i in range(count)]
    table = data[start + count * size:]
    return glyphs, psf1_table(table, count) if data[:2] == b"\x36\x04" else psf2_table(table, count)


def psf1_table(table, count):
    characters, glyph, position = {}, 0, 0
    while glyph < count and position + 2 <= len(table):
        (value,) = struct.unpack_from("<H", table, position)
        position += 2
        if value == 0xFFFF:
            glyph += 1
        elif value != 0xFFFE:
            characters.setdefault(chr(value), glyph)
    return characters


def psf2_table(table, count):
    characters = {}
    for glyph, entry in enumerate(table.split(b"\xff")[:count]):
        for character in entry.split(b"\xfe")[0].decode("utf-8", "replace"):
            characters.setdefault(character, glyph)
    return characters


def cp437_glyphs(path=FONT):
    """The 256 bitmaps of code page 437, in code order."""
    glyphs, characters = read_psf(path)
    # The no-break space of code 255 is blank like the space.
    characters.setdefault("\u00a0", characters.get(" "))
    missing = [code for code in range(256) if characters.get(cp437_character(code)) is None]
    if missing:
        raise SystemExit("%s lacks the glyphs of CP437 codes %s" % (path, missing))
    return [glyphs[characters[cp437_character(code)]] for code in range(256)]


def cell_colours(attribute):
    """(foreground, background) of an attribute: the low nibble is the
    foreground, bits 4-6 the background; bit 7 makes the character blink,
    shown here in its visible phase."""
    return PALETTE[attribute & 0x0F], PALETTE[(attribute >> 4) & 0x07]


def render(dump, glyphs):
    if len(dump) != DUMP_SIZE:
        raise SystemExit("a screen dump is %d bytes, this one %d" % (DUMP_SIZE, len(dump)))
    image = Image.new("RGB", (COLUMNS * GLYPH_WIDTH, ROWS * GLYPH_HEIGHT))
    pixels = image.load()
    for cell in range(COLUMNS * ROWS):
        code, attribute = dump[2 * cell], dump[2 * cell + 1]
        foreground, background = cell_colours(attribute)
        left, top = (cell % COLUMNS) * GLYPH_WIDTH, (cell // COLUMNS) * GLYPH_HEIGHT
        for y, bits in enumerate(glyphs[code]):
            for x in range(GLYPH_WIDTH):
                lit = bits & (0x80 >> x)
                pixels[left + x, top + y] = foreground if lit else background
    return image


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("dump")
    parser.add_argument("png")
    parser.add_argument("--font", default=FONT, help="an 8 x 16 PSF font (default %(default)s)")
    arguments = parser.parse_args()
    with open(arguments.dump, "rb") as f:
        dump = f.read()
    render(dump, cp437_glyphs(arguments.font)).save(arguments.png, optimize=True)


if __name__ == "__main__":
    main()

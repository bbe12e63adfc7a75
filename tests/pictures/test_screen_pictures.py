"""The screen pictures: tools/screen_png.py draws cells with the CP437 font
and the text-mode colours, tools/teletype_dump.py turns a caller's bytes
into a screen, and the pictures in docs/images are the tools' output for
what the program shows today. Run by /usr/bin/python3 (its library has
PIL)."""

import os
import subprocess
import sys
import tempfile
import unittest

from PIL import Image
from teletype_dump import screen_of

SOURCE_DIR = os.environ.get("KVSCAN_SOURCE_DIR",
                            os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
TOOLS = os.path.join(SOURCE_DIR, "tools")
IMAGES = os.path.join(SOURCE_DIR, "docs", "images")

BLACK, BLUE, RED, GREY, WHITE, YELLOW = ((0, 0, 0), (0, 0, 0xAA), (0xAA, 0, 0),
                                         (0xAA, 0xAA, 0xAA), (0xFF, 0xFF, 0xFF), (0xFF, 0xFF, 0x55))


def blank_dump():
    return bytearray(b" \x07" * 2000)


def put(dump, column, row, code, attribute):
    dump[(row * 80 + column) * 2:(row * 80 + column) * 2 + 2] = bytes([code, attribute])


def run_tool(*arguments):
    return subprocess.run([sys.executable, os.path.join(TOOLS, "screen_png.py")] + list(arguments),
                          capture_output=True, text=True)


def render(dump):
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "screen.dump"), "wb") as f:
            f.write(dump)
        result = run_tool(os.path.join(work, "screen.dump"), os.path.join(work, "screen.png"))
        if result.returncode != 0:
            raise AssertionError(result.stderr)
        return Image.open(os.path.join(work, "screen.png")).convert("RGB")


def cell_pixels(image, column, row):
    """The 16 rows of 8 pixels of one cell."""
    return [[image.getpixel((column * 8 + x, row * 16 + y)) for x in range(8)] for y in range(16)]


class Rendering(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        dump = blank_dump()
        put(dump, 0, 0, 0xDB, 0x04)   # full block, red on black
        put(dump, 1, 0, 0xDC, 0x1E)   # lower half block, yellow on blue
        put(dump, 2, 0, 0xC4, 0x0F)   # horizontal box line, white on black
        put(dump, 3, 0, 0xB3, 0x0F)   # vertical box line
        put(dump, 4, 0, 0x20, 0x70)   # space, black on grey
        put(dump, 5, 0, 0xDB, 0xCF)   # blinking white on red: bit 7 is not background
        put(dump, 6, 0, 0x01, 0x07)   # the smiling face of code 1
        put(dump, 79, 24, ord("A"), 0x1E)
        cls.image = render(bytes(dump))

    def test_the_picture_is_640_by_400(self):
        self.assertEqual(self.image.size, (640, 400))

    def test_block_glyphs_fill_their_cell_with_the_colours_of_the_attribute(self):
        full = cell_pixels(self.image, 0, 0)
        self.assertEqual({pixel for line in full for pixel in line}, {RED})
        half = cell_pixels(self.image, 1, 0)
        # The PC's font gives the lower block its bottom nine rows.
        self.assertEqual({pixel for line in half[:7] for pixel in line}, {BLUE})
        self.assertEqual({pixel for line in half[8:] for pixel in line}, {YELLOW})

    def test_box_lines_cross_their_cell(self):
        horizontal = cell_pixels(self.image, 2, 0)
        self.assertIn([WHITE] * 8, horizontal)
        self.assertEqual(horizontal[0], [BLACK] * 8)
        vertical = cell_pixels(self.image, 3, 0)
        lit_columns = [x for x in range(8) if all(line[x] == WHITE for line in vertical)]
        self.assertTrue(lit_columns)

    def test_the_background_takes_bits_4_to_6_and_a_space_is_all_background(self):
        space = cell_pixels(self.image, 4, 0)
        self.assertEqual({pixel for line in space for pixel in line}, {GREY})
        blinking = cell_pixels(self.image, 5, 0)
        self.assertEqual({pixel for line in blinking for pixel in line}, {WHITE})

    def test_control_codes_show_their_pictures_and_letters_their_shapes(self):
        face = cell_pixels(self.image, 6, 0)
        self.assertIn(GREY, {pixel for line in face for pixel in line})
        letter = cell_pixels(self.image, 79, 24)
        colours = {pixel for line in letter for pixel in line}
        self.assertEqual(colours, {YELLOW, BLUE})
        self.assertEqual(letter[0], [BLUE] * 8)  # the font leaves the top row clear

    def test_a_dump_of_the_wrong_size_is_refused(self):
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, "short.dump")
            with open(path, "wb") as f:
                f.write(b" \x07" * 1999)
            result = run_tool(path, os.path.join(work, "short.png"))
            self.assertNotEqual(result.returncode, 0)
            self.assertIn("4000 bytes", result.stderr)
            self.assertFalse(os.path.exists(os.path.join(work, "short.png")))


class Teletype(unittest.TestCase):
    CASES = [
        # (bytes, {(column, row): character} that must hold)
        (b"AB\rC", {(0, 0): "C", (1, 0): "B"}),
        (b"AB\r\nC", {(0, 1): "C", (0, 0): "A"}),
        (b"AB\bC", {(1, 0): "C"}),
        (b"x" * 80 + b"y", {(79, 0): "x", (0, 1): "y"}),
        (b"\tT", {(8, 0): "T"}),
        (b"\x07\x01Z", {(0, 0): "Z"}),
        (b"top\r\n" + b"\r\n" * 24 + b"last", {(0, 0): " ", (0, 24): "l"}),
        (b"top\r\n" + b"\r\n" * 23 + b"last", {(0, 0): "t", (0, 24): "l"}),
    ]

    def test_cases(self):
        for data, expected in self.CASES:
            screen = screen_of(data)
            self.assertEqual(len(screen), 4000)
            for (column, row), character in expected.items():
                cell = (row * 80 + column) * 2
                self.assertEqual(chr(screen[cell]), character, (data, column, row))
                self.assertEqual(screen[cell + 1], 0x07)


class CommittedPictures(unittest.TestCase):
    NAMES = ("local_scan", "remote_local", "remote_caller")

    def test_each_png_is_the_rendering_of_its_dump(self):
        for name in self.NAMES:
            with open(os.path.join(IMAGES, name + ".dump"), "rb") as f:
                fresh = render(f.read())
            committed = Image.open(os.path.join(IMAGES, name + ".png")).convert("RGB")
            self.assertEqual(fresh.tobytes(), committed.tobytes(), name)

    def test_the_dumps_are_what_the_program_shows_now(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, os.path.join(TOOLS, "make_pictures.py"), out],
                           check=True, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
            for name in self.NAMES:
                with open(os.path.join(out, name + ".dump"), "rb") as f:
                    fresh = f.read()
                with open(os.path.join(IMAGES, name + ".dump"), "rb") as f:
                    committed = f.read()
                self.assertEqual(fresh, committed,
                                 "%s changed: run tools/make_pictures.py and commit docs/images" % name)


if __name__ == "__main__":
    unittest.main()

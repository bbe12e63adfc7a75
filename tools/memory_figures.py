#!/usr/bin/env python3
"""The conventional memory that KVSCAN.EXE takes as DOS loads it, and the
sysop manual's figures brought in step with it.

Usage: memory_figures.py KVSCAN.EXE [MANUAL]
rewrites the program block's row, the largest total and the "about N KB"
of the manual (docs/sysop.md by default) from the executable's MZ header,
after a change to the program's size (tests/manual/test_memory_figures.py
fails until then).
"""
import math
import os
import re
import struct
import sys

PARAGRAPH = 16
PSP = 256
PROGRAM_ROW = re.compile(r"\| the program: 256-byte PSP, the (\d+)-byte load image and (\d+) bytes "
                         r"beyond it for its data, the serial rings \(two of 4096 bytes\), its stack "
                         r"and spare room \| (\d+) \|")
TOTAL_ROW = re.compile(r"\| the largest total: a remote call on a host of 255 conferences \| (\d+) \|")


def load_figures(path):
    """(load image bytes, maximum allocation bytes, program block bytes)
    from an MZ header."""
    with open(path, "rb") as f:
        header = f.read(14)
    signature, last_page, pages, _, header_paragraphs, _, maximum = struct.unpack("<2s6H", header)
    assert signature == b"MZ"
    image = (pages - 1) * 512 + (last_page or 512) - header_paragraphs * PARAGRAPH
    extra = maximum * PARAGRAPH
    return image, extra, PSP + math.ceil(image / PARAGRAPH) * PARAGRAPH + extra


def rewrite(manual, exe):
    image, extra, program = load_figures(exe)
    with open(manual) as f:
        text = f.read()
    old_program = int(PROGRAM_ROW.search(text).group(3))
    total = int(TOTAL_ROW.search(text).group(1)) - old_program + program
    text = PROGRAM_ROW.sub(f"| the program: 256-byte PSP, the {image}-byte load image and {extra} bytes "
                           f"beyond it for its data, the serial rings (two of 4096 bytes), its stack "
                           f"and spare room | {program} |", text)
    text = TOTAL_ROW.sub(f"| the largest total: a remote call on a host of 255 conferences | {total} |", text)
    text = re.sub(r"about \d+ KB of conventional memory",
                  f"about {math.ceil(total / 1024)} KB of conventional memory", text)
    with open(manual, "w") as f:
        f.write(text)


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    here = os.path.dirname(os.path.abspath(__file__))
    rewrite(sys.argv[2] if len(sys.argv) == 3 else os.path.join(here, "..", "docs", "sysop.md"),
            sys.argv[1])

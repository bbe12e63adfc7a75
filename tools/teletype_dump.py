#!/usr/bin/env python3
"""Turns the bytes a caller received into the screen dump of the caller's
80 x 25 terminal (character and attribute per cell, 4000 bytes, the layout
of KVSCAN_SCREEN_DUMP), as a plain teletype shows them: grey on black,
carriage return, line feed with scrolling, backspace, tabs every 8 columns,
a line that wraps after column 80, other control codes not shown.

Usage: teletype_dump.py STREAM OUT.dump"""

import sys

COLUMNS, ROWS = 80, 25
GREY_ON_BLACK = 0x07


class Teletype:
    def __init__(self):
        self.rows = [bytearray(b" " * COLUMNS) for _ in range(ROWS)]
        self.row = self.column = 0

    def feed(self, data):
        for code in data:
            if code == 13:
                self.column = 0
            elif code == 10:
                self.line_feed()
            elif code == 8:
                self.column = max(0, self.column - 1)
            elif code == 9:
                self.column = min(COLUMNS - 1, (self.column // 8 + 1) * 8)
            elif code >= 32 and code != 127:
                self.put(code)

    def put(self, code):
        if self.column == COLUMNS:
            self.column = 0
            self.line_feed()
        self.rows[self.row][self.column] = code
        self.column += 1

    def line_feed(self):
        if self.row == ROWS - 1:
            self.rows = self.rows[1:] + [bytearray(b" " * COLUMNS)]
        else:
            self.row += 1

    def dump(self):
        return bytes(byte for row in self.rows for code in row for byte in (code, GREY_ON_BLACK))


def screen_of(data):
    """The 4000-byte dump of what `data` leaves on the caller's screen."""
    teletype = Teletype()
    teletype.feed(data)
    return teletype.dump()


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__.strip().splitlines()[-1])
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    with open(sys.argv[2], "wb") as f:
        f.write(screen_of(data))


if __name__ == "__main__":
    main()

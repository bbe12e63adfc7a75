#!/usr/bin/env python3
"""Turns the sysop manual (simple Markdown, no HTML) into KVSCAN.DOC: plain
text of at most 79 columns in code page 437 with CR LF line ends.

    doc_text.py SYSOP_MD OUT_DOC

Headings are underlined, paragraphs and list items re-wrapped, tables set
as columns of text (long cells wrapped within their column), code blocks
kept as written. A line that is only an image, ![caption](images/NAME.png),
becomes the caption and the 80 x 25 text of the screen dump
images/NAME.dump beside the picture (4000 bytes: character and attribute of
each cell, row by row), without its trailing blank rows and spaces and cut to
the page's 79 columns (a DOS screen that is sent 80 characters and a line end
shows an empty line after them). Text in single emphasis (*file*) stands for
a value and is shown in angle brackets (<file>). A table cell is wrapped only
between words. A missing dump, a character that code page 437 lacks, or a
code line or table too wide for the page stops the tool with an error.
"""

import os
import re
import sys
import textwrap

WIDTH = 79
SCREEN_COLUMNS, SCREEN_ROWS = 80, 25
COLUMN_GAP = "  "

# Characters of the manual that code page 437 lacks, as its text shows them.
TRANSLITERATION = {
    "\u2018": "'", "\u2019": "'", "\u201c": '"', "\u201d": '"', "\u2013": "-", "\u2014": "--",
    "\u2026": "...", "\u00d7": "x", "\u2192": "->", "\u2190": "<-", "\u2022": "*", "\u00a0": " ",
    "\u2264": "<=", "\u2265": ">=", "\u2212": "-",
}

IMAGE = re.compile(r"^!\[([^\]]*)\]\(([^)\s]+\.png)\)\s*$")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
LIST_ITEM = re.compile(r"^(\s*)([-*+]|\d+[.)])\s+(.*)$")
FENCE = re.compile(r"^\s*(```|~~~)")
TABLE_RULE = re.compile(r"^\s*\|?\s*:?-+:?\s*(\|\s*:?-+:?\s*)*\|?\s*$")


class DocError(Exception):
    pass


def inline(text):
    """Markdown inline markup as plain text: code spans, strong emphasis and
    links lose their marks (a link to another site keeps its address), a
    value in single emphasis is put in angle brackets."""
    spans = []

    def keep(match):
        spans.append(match.group(2))
        return f"\0{len(spans) - 1}\0"

    text = re.sub(r"(`+)(.+?)\1", keep, text)
    text = re.sub(r"!?\[([^\]]*)\]\((https?://[^)\s]+)\)", r"\1 (\2)", text)
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", text)
    text = re.sub(r"\*\*(.+?)\*\*|__(.+?)__", lambda m: m.group(1) or m.group(2), text)
    text = re.sub(r"(?<![\w*])\*(?!\s)(.+?)(?<!\s)\*(?![\w*])", r"<\1>", text)
    text = re.sub(r"\\([\\`*_{}\[\]()#+\-.!|<>])", r"\1", text)
    return re.sub(r"\0(\d+)\0", lambda m: spans[int(m.group(1))].strip(), text)


def wrap(text, first="", rest=""):
    return textwrap.wrap(text, WIDTH, initial_indent=first, subsequent_indent=rest,
                         break_on_hyphens=False) or [first.rstrip()]


def screen_rows(dump_path):
    """The rows of a 4000-byte screen dump as text, trailing blanks removed,
    at most the page's width."""
    try:
        with open(dump_path, "rb") as handle:
            cells = handle.read()
    except OSError as error:
        raise DocError(f"screen dump {dump_path}: {error.strerror}") from error
    if len(cells) != SCREEN_COLUMNS * SCREEN_ROWS * 2:
        raise DocError(f"screen dump {dump_path}: {len(cells)} bytes, not 4000")
    characters = cells[0::2].replace(b"\0", b" ").decode("cp437")
    rows = [characters[row * SCREEN_COLUMNS:row * SCREEN_COLUMNS + WIDTH].rstrip()
            for row in range(SCREEN_ROWS)]
    while rows and not rows[-1]:
        rows.pop()
    return rows


def heading(level, text):
    lines = wrap(inline(text).upper() if level == 1 else inline(text))
    if level > 2:
        return lines
    return lines + [("=" if level == 1 else "-") * max(len(line) for line in lines)]


def cell_lines(cell, width):
    return textwrap.wrap(cell, width, break_long_words=False, break_on_hyphens=False) or [""]


def fit_columns(cells, available):
    """Column widths that fit `available` columns: each step narrows by one
    the column that costs the table the fewest extra lines (the widest of
    those), never below its longest word."""
    count = len(cells[0])
    widths = [max(len(row[column]) for row in cells) for column in range(count)]
    least = [max(len(word) for row in cells for word in row[column].split() or [""])
             for column in range(count)]
    heights = {}

    def height(row, column, width):
        key = (row, column, width)
        if key not in heights:
            heights[key] = len(cell_lines(cells[row][column], width))
        return heights[key]

    def table_lines(trial):
        return sum(max(height(row, column, trial[column]) for column in range(count))
                   for row in range(len(cells)))

    while sum(widths) > available:
        narrowable = [column for column in range(count) if widths[column] > least[column]]
        if not narrowable:
            raise DocError("a table has too many columns for the page")
        trials = {column: widths[:column] + [widths[column] - 1] + widths[column + 1:]
                  for column in narrowable}
        best = min(narrowable, key=lambda column: (table_lines(trials[column]), -widths[column]))
        widths = trials[best]
    return widths


def table(rows):
    """A table as columns of text. A cell wraps between words only; when a
    row takes more than one line, an empty line parts the rows."""
    cells = [[inline(cell.strip()) for cell in re.split(r"(?<!\\)\|", row.strip().strip("|"))]
             for row in rows]
    count = max(len(row) for row in cells)
    cells = [row + [""] * (count - len(row)) for row in cells]
    widths = fit_columns(cells, WIDTH - len(COLUMN_GAP) * (count - 1))
    laid_out = [[cell_lines(cell, width) for cell, width in zip(row, widths)] for row in cells]
    parted = any(len(part) > 1 for row in laid_out[1:] for part in row)
    lines = []
    for index, wrapped in enumerate(laid_out):
        if index > 1 and parted:
            lines.append("")
        for line in range(max(len(parts) for parts in wrapped)):
            parts = [(part[line] if line < len(part) else "").ljust(width)
                     for part, width in zip(wrapped, widths)]
            lines.append(COLUMN_GAP.join(parts).rstrip())
        if index == 0:
            lines.append(COLUMN_GAP.join("-" * width for width in widths))
    return lines


def code_block(lines, number):
    longest = max((len(line) for line in lines), default=0)
    indent = "    " if longest + 4 <= WIDTH else ""
    if longest > WIDTH:
        raise DocError(f"line {number}: a code line of {longest} columns does not fit {WIDTH}")
    return [indent + line if line else "" for line in lines]


class Converter:
    def __init__(self, markdown, image_dir):
        self.lines = markdown.splitlines()
        self.image_dir = image_dir
        self.out = []
        self.screen_lines = set()  # indices in `out` of screen rows (80 columns)
        self.position = 0

    def emit_block(self, lines):
        if self.out and self.out[-1] != "":
            self.out.append("")
        self.out.extend(lines)

    def take_while(self, keep):
        taken = []
        while self.position < len(self.lines) and keep(self.lines[self.position]):
            taken.append(self.lines[self.position])
            self.position += 1
        return taken

    def image(self, caption, target):
        name = os.path.splitext(os.path.basename(target))[0] + ".dump"
        rows = screen_rows(os.path.join(self.image_dir, name))
        self.emit_block(wrap("Screen: " + inline(caption)) + [""])
        self.screen_lines.update(range(len(self.out), len(self.out) + len(rows)))
        self.out.extend(rows)

    def fenced(self, start):
        fence = FENCE.match(self.lines[start]).group(1)
        self.position = start + 1
        body = self.take_while(lambda line: not line.strip().startswith(fence))
        if self.position >= len(self.lines):
            raise DocError(f"line {start + 1}: a code block is not closed")
        self.position += 1
        self.emit_block(code_block([line.expandtabs() for line in body], start + 1))

    def list_items(self):
        lines = []
        indents = []  # the indents of the open levels, outermost first
        while self.position < len(self.lines):
            item = LIST_ITEM.match(self.lines[self.position])
            if not item:
                break
            self.position += 1
            indent = len(item.group(1).expandtabs())
            while indents and indents[-1] > indent:
                indents.pop()
            if not indents or indents[-1] < indent:
                indents.append(indent)
            depth = len(indents) - 1
            text = [item.group(3)] + [line.strip() for line in self.take_while(
                lambda line: line.strip() and line.startswith(" ") and not LIST_ITEM.match(line))]
            marker = "- " if item.group(2) in "-*+" else item.group(2) + " "
            margin = "  " * (depth + 1)
            lines += wrap(inline(" ".join(text)), margin + marker, margin + " " * len(marker))
        self.emit_block(lines)

    def paragraph(self):
        def inside(line):
            return (line.strip() and not HEADING.match(line) and not FENCE.match(line)
                    and not LIST_ITEM.match(line) and not line.lstrip().startswith("|"))

        text = [line.strip() for line in self.take_while(inside)]
        quote = all(line.startswith(">") for line in text)
        if quote:
            text = [line[1:].strip() for line in text]
        indent = "    " if quote else ""
        self.emit_block(wrap(inline(" ".join(text)), indent, indent))

    def convert(self):
        while self.position < len(self.lines):
            line = self.lines[self.position]
            if not line.strip():
                self.position += 1
            elif FENCE.match(line):
                self.fenced(self.position)
            elif IMAGE.match(line):
                self.position += 1
                self.image(*IMAGE.match(line).groups())
            elif HEADING.match(line):
                self.position += 1
                self.emit_block(heading(len(HEADING.match(line).group(1)), HEADING.match(line).group(2)))
            elif line.lstrip().startswith("|"):
                rows = self.take_while(lambda row: row.lstrip().startswith("|"))
                self.emit_block(table([row for row in rows if not TABLE_RULE.match(row)]))
            elif LIST_ITEM.match(line):
                self.list_items()
            else:
                self.paragraph()
        return self.out


def transliterate(text, number):
    out = []
    for character in text:
        try:
            character.encode("cp437")
            out.append(character)
        except UnicodeEncodeError:
            if character not in TRANSLITERATION:
                raise DocError(f"line {number}: {character!r} (U+{ord(character):04X}) "
                               "has no code page 437 form") from None
            out.append(TRANSLITERATION[character])
    return "".join(out)


def convert(markdown, image_dir):
    """The text of KVSCAN.DOC as its lines (str, all of code page 437)."""
    source = "\n".join(transliterate(line, number)
                       for number, line in enumerate(markdown.splitlines(), 1))
    converter = Converter(source, image_dir)
    lines = converter.convert()
    for number, line in enumerate(lines):
        if len(line) > WIDTH and number not in converter.screen_lines:
            raise DocError(f"output line {number + 1} is {len(line)} columns: {line[:40]}...")
    return lines


def encode(lines):
    return b"".join(line.rstrip().encode("cp437") + b"\r\n" for line in lines)


def main(arguments):
    if len(arguments) != 2:
        sys.exit("usage: doc_text.py SYSOP_MD OUT_DOC")
    source, target = arguments
    with open(source, encoding="utf-8") as handle:
        markdown = handle.read()
    try:
        data = encode(convert(markdown, os.path.join(os.path.dirname(source), "images")))
    except DocError as error:
        sys.exit(f"doc_text.py: {source}: {error}")
    with open(target, "wb") as handle:
        handle.write(data)


if __name__ == "__main__":
    main(sys.argv[1:])

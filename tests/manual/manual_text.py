"""Reads docs/sysop.md for the manual's tests: its sections, pipe tables
and fenced code blocks."""

import os
import re

SOURCE_DIR = os.environ.get("KVSCAN_SOURCE_DIR",
                            os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
MANUAL = os.path.join(SOURCE_DIR, "docs", "sysop.md")


def manual_lines():
    with open(MANUAL, encoding="utf-8") as f:
        return f.read().splitlines()


def section(heading):
    """The lines under the heading line `heading` (say "## Troubleshooting")
    up to the next heading of the same or a higher level."""
    lines = manual_lines()
    start = lines.index(heading) + 1
    level = heading.split(" ")[0]
    for end in range(start, len(lines)):
        marks = lines[end].split(" ")[0]
        if set(marks) == {"#"} and len(marks) <= len(level):
            return lines[start:end]
    return lines[start:]


def tables(lines):
    """Each pipe table of `lines` as a list of rows (lists of cell texts),
    the heading row first, the rule row left out."""
    found, rows = [], []
    for line in lines + [""]:
        if line.startswith("|"):
            cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
            if not all(set(cell) <= set("-:") for cell in cells):
                rows.append(cells)
        elif rows:
            found.append(rows)
            rows = []
    return found


def code_spans(text):
    return re.findall(r"`([^`]+)`", text)


def code_blocks(language):
    """The text of every fenced block marked `language`."""
    blocks, current = [], None
    for line in manual_lines():
        if current is None and line == "```" + language:
            current = []
        elif current is not None and line == "```":
            blocks.append("\n".join(current) + "\n")
            current = None
        elif current is not None:
            current.append(line)
    return blocks

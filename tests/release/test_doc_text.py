"""tools/doc_text.py on a small manual: the text of KVSCAN.DOC keeps to 79
columns, a screen's rows too, in code page 437 with CR LF line ends, sets
headings, lists, tables and code as text (a table's words never split, a
value in angle brackets), puts a screen dump's text where the picture is,
and stops loudly on what it cannot render."""

import os
import subprocess
import sys
import tempfile
import unittest

import release

TOOL = os.path.join(release.SOURCE_DIR, "tools", "doc_text.py")

MANUAL = """\
# The manual

A paragraph with **bold**, `code` and a dash \u2014 long enough to be wrapped at
the edge of the page, because it goes on and on well past seventy-nine columns.

## Screens

![The local screen](images/local.png)

- an item
  that goes on
    - a nested item, four spaces in
- back out
1. numbered

| message | meaning |
|---|---|
| "Unable to find KVDOORS.DAT" | the host wrote no door-information file in the node's directory before it started the door, so there is nothing to read at all |
| `Unable to find` *file* | `/LOG=C:\\KV\\WORK\\A_LONG_DIRECTORY_NAME_THERE\\CALLERS.LOG` |

```
IF ERRORLEVEL 1 GOTO trouble
   kept   as   written
```
"""


def screen_dump():
    """A dump with text in row 1, a full double rule in row 3 and nothing below."""
    cells = bytearray(b" \x07" * 2000)
    for column, character in enumerate(b"KVSCAN \x80t\x82"):
        cells[column * 2] = character
    for column in range(80):
        cells[(2 * 80 + column) * 2] = 0xCD
        cells[(2 * 80 + column) * 2 + 1] = 0x1E
    return bytes(cells)


class DocText(unittest.TestCase):
    def setUp(self):
        scratch = tempfile.TemporaryDirectory(prefix="kvscan-doc-")
        self.addCleanup(scratch.cleanup)
        self.dir = scratch.name
        os.makedirs(os.path.join(self.dir, "images"))

    def convert(self, manual, dump=screen_dump()):
        source = os.path.join(self.dir, "sysop.md")
        with open(source, "w", encoding="utf-8") as handle:
            handle.write(manual)
        if dump is not None:
            with open(os.path.join(self.dir, "images", "local.dump"), "wb") as handle:
                handle.write(dump)
        target = os.path.join(self.dir, "KVSCAN.DOC")
        done = subprocess.run([sys.executable, TOOL, source, target], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            return done, None
        with open(target, "rb") as handle:
            return done, handle.read()

    def test_the_manual_as_dos_text(self):
        done, data = self.convert(MANUAL)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertNotIn(b"\n", data.replace(b"\r\n", b""))
        self.assertTrue(data.endswith(b"\r\n"))
        lines = data.decode("cp437").split("\r\n")[:-1]
        rule = "\u2550" * 79  # the screen's 80th column is cut
        self.assertIn(rule, lines)
        for line in lines:
            self.assertLessEqual(len(line), 79, line)
        text = "\n".join(lines)
        for shown in ("THE MANUAL\n==========", "Screens\n-------",
                      "Screen: The local screen\n\nKVSCAN \u00c7t\u00e9\n\n" + rule + "\n\n  - an item",
                      "  - an item that goes on\n    - a nested item, four spaces in\n  - back out\n  1. numbered",
                      "bold, code and a dash -- long",
                      "    IF ERRORLEVEL 1 GOTO trouble\n       kept   as   written"):
            self.assertIn(shown, text)
        self.assertNotIn("**", text)
        self.assertNotIn("`", text)
        # The table: a header over a rule, the long cell wrapped in its column.
        header = next(index for index, line in enumerate(lines) if line.startswith("message"))
        self.assertRegex(lines[header + 1], r"^-+  -+$")
        meaning_column = lines[header].index("meaning")
        self.assertEqual(lines[header + 2][meaning_column:].split()[0:3], ["the", "host", "wrote"])
        self.assertGreater(sum(1 for line in lines[header + 2:] if line[:meaning_column].strip() == ""
                               and line[meaning_column:].strip()), 0)
        # A wrapped row is parted from the next; a word is never split.
        self.assertIn("Unable to find <file>", text)
        self.assertIn("/LOG=C:\\KV\\WORK\\A_LONG_DIRECTORY_NAME_THERE\\CALLERS.LOG", text)
        self.assertEqual(lines[lines.index(next(line for line in lines
                                                 if line.startswith("Unable to find <file>"))) - 1], "")
        self.assertIn(b"\xcd" * 79, data)  # the double rule in code page 437

    def test_stops_on_what_it_cannot_render(self):
        cases = [("a missing screen dump", MANUAL, None, "local.dump"),
                 ("a dump of the wrong size", MANUAL, b"\0" * 100, "not 4000"),
                 ("a character code page 437 lacks", "Snow \u2603 here\n", None, "U+2603"),
                 ("a code line too wide", "```\n" + "x" * 80 + "\n```\n", None, "80 columns"),
                 ("an open code block", "```\nnever closed\n", None, "not closed")]
        for name, manual, dump, message in cases:
            with self.subTest(name):
                done, _ = self.convert(manual, dump)
                self.assertNotEqual(done.returncode, 0)
                self.assertIn(message, done.stderr)
                self.assertFalse(os.path.exists(os.path.join(self.dir, "KVSCAN.DOC")))


if __name__ == "__main__":
    unittest.main()

"""The manual's conventional memory figures are the build's: the program
block (which holds the serial rings) from KVSCAN.EXE's MZ header, the DOS
memory blocks from the sizes in the program's sources."""

import math
import os
import re
import unittest

from manual_text import SOURCE_DIR, section, tables
from memory_figures import PARAGRAPH, load_figures


def source_constant(relative, name):
    with open(os.path.join(SOURCE_DIR, "src", relative)) as f:
        return int(re.search(r"\b%s = (\d+);" % name, f.read()).group(1))


def block(size):
    """What a DOS memory block of `size` bytes costs: whole paragraphs and
    the header paragraph."""
    return math.ceil(size / PARAGRAPH) * PARAGRAPH + PARAGRAPH


class MemoryFigures(unittest.TestCase):
    def setUp(self):
        self.text = " ".join(section("### Conventional memory"))
        self.rows = tables(section("### Conventional memory"))[0][1:]

    def figure(self, row):
        return int(re.match(r"\d+", self.rows[row][1]).group(0))

    def test_the_blocks_are_the_sources(self):
        ring = source_constant("run/caller_port.cpp", "CallerRingSize")
        heap = source_constant("serial/ring_storage.h", "RingHeapBytes")
        index = (source_constant("scan/conference_scan.cpp", "BlockEntries") *
                 source_constant("scan/message_files.h", "IndexEntrySize"))
        conference = block(source_constant("scan/conference_table.h", "ConferenceRecordSize"))
        conferences = source_constant("scan/conference_number.h", "ConferenceMax")
        # The rings are inside the program block, in room of its own for both.
        self.assertEqual(heap, 2 * ring)
        self.assertIn("the serial rings (two of %d bytes)" % ring, self.rows[0][0])
        self.assertEqual(self.figure(1), block(index))
        self.assertIn("%d bytes" % index, self.rows[1][0])
        self.assertEqual(self.rows[2][1], "%d per conference, at most %d" % (conference,
                                                                          conference * conferences))
        self.assertIn("40 conferences take %d bytes" % (40 * conference), self.text)

    def test_the_program_block_and_the_total_are_the_build_s(self):
        exe = os.path.join(os.environ.get("KVSCAN_DOS_DIR", ""), "KVSCAN.EXE")
        if not os.path.exists(exe):
            self.skipTest("no DOS build here")
        if os.environ.get("KVSCAN_DOS_LTO") == "1":
            self.skipTest("the manual's figures are the build's without link-time optimisation")
        image, extra, program = load_figures(exe)
        self.assertEqual(self.figure(0), program,
                         f"the program's size changed: run tools/memory_figures.py {exe}")
        self.assertIn("the %d-byte load image and %d bytes" % (image, extra), self.rows[0][0])
        total = program + self.figure(1) + int(self.rows[2][1].split()[-1])
        self.assertEqual(self.figure(3), total)
        self.assertIn("about %d KB of conventional memory" % math.ceil(total / 1024), self.text)


if __name__ == "__main__":
    unittest.main()

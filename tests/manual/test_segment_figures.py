"""The segment table of the development notes (docs/development.md) is the
build's: the code and data segments of KVSCAN.EXE as every build prints
them (tools/dos_segments.sh) and its stack need from the compiler's call
graphs (tools/dos_stack_depth.py)."""

import os
import re
import subprocess
import unittest

from manual_text import SOURCE_DIR

DOS_DIR = os.environ.get("KVSCAN_DOS_DIR", "")
TOOLS = os.path.join(SOURCE_DIR, "tools")
ROW = re.compile(r"^\| `KVSCAN\.EXE` \| (\d+) bytes \| (\d+) bytes \((\d+) initialised, then BSS, a 2 KiB "
                 r"interrupt stack and the (\d+) KiB stack, of which at most (\d+) bytes are used\) \|$",
                 re.MULTILINE)


def documented():
    with open(os.path.join(SOURCE_DIR, "docs", "development.md"), encoding="utf-8") as f:
        found = ROW.findall(f.read())
    assert len(found) == 1, "the development notes have one KVSCAN.EXE row of the segment table"
    return [int(figure) for figure in found[0]]


def built(elf, exe):
    """(code, data segment, initialised, stack KiB, stack use) of the build."""
    segments = subprocess.run([os.path.join(TOOLS, "dos_segments.sh"), elf, exe], check=True,
                              capture_output=True, text=True).stdout
    code, data, initialised = re.search(r"code segment (\d+) bytes, data segment (\d+) bytes \((\d+) "
                                        r"initialised", segments).groups()
    # The call graphs of the objects the linker took, as the build passes them.
    with open(os.path.splitext(elf)[0] + ".map") as f:
        objects = sorted(set(re.findall(r"(\S+\.cpp)\.o\b", f.read())))
    stack = subprocess.run(["python3", os.path.join(TOOLS, "dos_stack_depth.py"), elf] +
                           [name + ".ci" for name in objects], check=True, capture_output=True,
                           text=True).stdout
    used, size = re.search(r"stack use at most (\d+) bytes of its (\d+)", stack).groups()
    return [int(code), int(data), int(initialised), int(size) // 1024, int(used)]


class SegmentFigures(unittest.TestCase):
    def test_the_segment_table_is_the_build_s(self):
        elf = os.path.join(DOS_DIR, "KVSCAN.elf")
        if not os.path.exists(elf):
            self.skipTest("no DOS build here")
        if os.environ.get("KVSCAN_DOS_LTO") == "1":
            self.skipTest("the table is the build's without link-time optimisation")
        self.assertEqual(documented(), built(elf, os.path.join(DOS_DIR, "KVSCAN.EXE")),
                         "docs/development.md's KVSCAN.EXE row (code, data, initialised, stack KiB, "
                         "stack used) differs from the build's; write the build's figures there")


if __name__ == "__main__":
    unittest.main()

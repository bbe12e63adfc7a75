"""The executable layout that the linker script writes: the MZ header's
fields agree with the segments, the linker refuses a segment that does
not fit, and no executable holds a coprocessor instruction."""

import glob
import os
import struct
import subprocess
import tempfile
import unittest

import dosbox
from dos_stack_depth import symbols

SOURCE_DIR = os.environ.get("KVSCAN_SOURCE_DIR", "")
LINKER_SCRIPT = os.path.join(SOURCE_DIR, "src", "platform", "dos", "kvscan.ld")


class ExecutableHeader(unittest.TestCase):
    def test_header_matches_the_segments(self):
        exe = dosbox.dos_program("KVSCAN")
        with open(exe, "rb") as handle:
            image = handle.read()
        table = symbols(exe[:-len(".EXE")] + ".elf")
        (magic, last_page, pages, relocations, header_paragraphs, min_allocation,
         max_allocation, ss, sp, _, ip, cs, relocation_table, _) = struct.unpack(
            "<2sHHHHHHHHHHHHH", image[:28])
        self.assertEqual(magic, b"MZ")
        self.assertEqual((pages - 1) * 512 + (last_page or 512), len(image))
        self.assertEqual((relocations, header_paragraphs, relocation_table), (0, 2, 0x1C))
        self.assertEqual(max_allocation, 2357)
        self.assertEqual((cs, ip), (0, 0))
        code_paragraphs = table["__code_size"] // 16
        self.assertEqual(ss, code_paragraphs)  # the data segment follows the code
        self.assertEqual(sp, table["__stack_top"])
        self.assertEqual(len(image), 32 + table["__code_size"] + table["__data_file_size"])
        self.assertGreaterEqual(min_allocation * 16, table["__stack_top"] - table["__data_file_size"])
        self.assertLessEqual(min_allocation, max_allocation)


@unittest.skipIf(os.environ.get("KVSCAN_DOS_LTO") == "1",
                 "the objects of a link-time optimised build are the compiler's own code, which"
                 " only the compiler driver links")
class LinkerLimits(unittest.TestCase):
    def link_smoke(self, *extra):
        objects = glob.glob(os.path.join(dosbox.DOS_DIR, "objects", "src", "platform", "dos",
                                         "*.o"))
        objects.append(os.path.join(dosbox.DOS_DIR, "objects", "tests", "dos", "smoke.cpp.o"))
        with tempfile.TemporaryDirectory() as work:
            return subprocess.run(["ld", "-m", "elf_i386", "-nostdlib", "--gc-sections",
                                   *extra, "-T", LINKER_SCRIPT, "-o",
                                   os.path.join(work, "x.elf"), *objects],
                                  capture_output=True, text=True)

    def test_the_same_objects_link(self):
        self.assertEqual(self.link_smoke().returncode, 0)

    def test_a_stack_beyond_the_allocation_is_refused(self):
        # Beyond 2357 paragraphs of BSS and stack; a data segment over 64 KiB
        # is refused by the assertion next to it.
        result = self.link_smoke("--defsym", "DOS_STACK_SIZE=0xF800")
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("BSS and stack exceed the maximum allocation", result.stderr)


class NoCoprocessorInstructions(unittest.TestCase):
    """A 386SX or a 486SX has no coprocessor: the first x87 instruction
    traps. The code segment of each executable, as the EXE carries it, is
    disassembled and must hold none (they all begin with f: fld, fnstsw,
    fwait, ...)."""

    # Every executable but FPUPROBE, whose one coprocessor instruction
    # shows that the QEMU tests' trap for it fires.
    PROGRAMS = ["KVSCAN", "SMOKE", "ANSWER", "HANGUP", "SCRDUMP", "KEYFEED", "QEXIT", "CONCOPY",
                "NOFPU", "FIFOON", "SHAREPRB", "MEMTAKE"]

    def mnemonics(self, name):
        exe = dosbox.dos_program(name)
        code_size = symbols(exe[:-len(".EXE")] + ".elf")["__code_size"]
        header = 32
        listing = subprocess.run(
            ["objdump", "-D", "-b", "binary", "-m", "i8086", f"--start-address={header}",
             f"--stop-address={header + code_size}", exe],
            capture_output=True, text=True, check=True).stdout
        fields = (line.split("\t") for line in listing.splitlines())
        return [f[2].split()[0] for f in fields if len(f) >= 3 and f[2].strip()]

    def test_no_executable_needs_a_coprocessor(self):
        for name in self.PROGRAMS:
            with self.subTest(program=name):
                mnemonics = self.mnemonics(name)
                self.assertGreater(len(mnemonics), 100)
                self.assertEqual([m for m in mnemonics if m.startswith("f")], [])


if __name__ == "__main__":
    unittest.main()

"""The DOS release archive: its five files under DOS 8.3 names, the door
the DOSBox tests run, and text files in code page 437 with CR LF within
their limits (FILE_ID.DIZ 10 lines of 45 characters, the others 79 columns,
the manual's screens 80); KVSCAN.DOC is the sysop manual's own text."""

import glob
import os
import subprocess
import sys
import tempfile
import unittest
import zipfile

import doc_text
import dosbox
import door

FILES = ["KVSCAN.EXE", "KVSCAN.DOC", "FILE_ID.DIZ", "KVSCAN.BAT", "WHATSNEW.TXT"]
TEXT_LIMITS = {"KVSCAN.DOC": (None, 79), "FILE_ID.DIZ": (10, 45), "KVSCAN.BAT": (None, 79),
               "WHATSNEW.TXT": (None, 79)}


def screen_rows():
    rows = set()
    for dump in glob.glob(os.path.join(door.SOURCE_DIR, "docs", "images", "*.dump")):
        rows |= set(doc_text.screen_rows(dump))
    return rows


class ReleaseArchive(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with zipfile.ZipFile(door.ARCHIVE) as archive:
            cls.names = archive.namelist()
            cls.files = {name: archive.read(name) for name in cls.names}

    def test_five_files_under_dos_names(self):
        self.assertEqual(os.path.basename(door.ARCHIVE), "KVSCAN12.ZIP")
        self.assertEqual(sorted(self.names), sorted(FILES))
        tested = subprocess.run(["unzip", "-tq", door.ARCHIVE], stdout=subprocess.PIPE, text=True)
        self.assertEqual(tested.returncode, 0, tested.stdout)

    def test_the_door_is_the_one_built(self):
        with open(dosbox.dos_program("KVSCAN"), "rb") as handle:
            self.assertEqual(self.files["KVSCAN.EXE"], handle.read())
        self.assertEqual(self.files["KVSCAN.EXE"][:2], b"MZ")

    def test_text_files_are_dos_text_within_their_limits(self):
        screens = screen_rows()
        for name, (most_lines, most_columns) in TEXT_LIMITS.items():
            with self.subTest(name=name):
                data = self.files[name]
                self.assertTrue(data.endswith(b"\r\n"))
                self.assertNotIn(b"\n", data.replace(b"\r\n", b""))
                self.assertNotIn(b"\r", data.replace(b"\r\n", b""))
                lines = data.decode("cp437").split("\r\n")[:-1]
                if most_lines:
                    self.assertLessEqual(len(lines), most_lines)
                for line in lines:
                    limit = 80 if name == "KVSCAN.DOC" and line in screens else most_columns
                    self.assertLessEqual(len(line), limit, line)

    def test_the_manual_is_made_from_sysop_md(self):
        source = os.path.join(door.SOURCE_DIR, "docs", "sysop.md")
        with open(source, encoding="utf-8") as handle:
            lines = doc_text.convert(handle.read(), os.path.join(os.path.dirname(source), "images"))
        self.assertEqual(self.files["KVSCAN.DOC"], doc_text.encode(lines))

    def test_a_name_that_is_not_8_3_is_refused(self):
        with tempfile.TemporaryDirectory(prefix="kvscan-release-") as scratch:
            for name in ("README.TEXT", "LONGNAME1.TXT", "kvscan.bat"):
                with self.subTest(name=name):
                    path = os.path.join(scratch, name)
                    with open(path, "w") as handle:
                        handle.write("text\n")
                    made = subprocess.run([sys.executable, os.path.join(door.SOURCE_DIR, "tools",
                                                                        "dos_release.py"),
                                           os.path.join(scratch, "OUT.ZIP"), path],
                                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                    self.assertNotEqual(made.returncode, 0)
                    self.assertIn("8.3", made.stderr)
                    self.assertFalse(os.path.exists(os.path.join(scratch, "OUT.ZIP")))


if __name__ == "__main__":
    unittest.main()

"""The DOS release archive: its seven files under DOS 8.3 names, the door
the DOSBox tests run, and text files in code page 437 with CR LF within
their limits (FILE_ID.DIZ 10 lines of 45 characters, the others 79 columns,
so that a DOS screen shows every line on one row); KVSCAN.DOC is the sysop
manual's own text and splits no word of a table, WHATSNEW.TXT is made from
the changelog and LICENSE.TXT is the licence."""

import os
import re
import subprocess
import sys
import tempfile
import unittest
import zipfile

import changelog
import doc_text
import dosbox
import door
from manual import manual_text

FILES = ["KVSCAN.EXE", "KVSCAN.DOC", "FILE_ID.DIZ", "KVSCAN.BAT", "README.LOG", "LICENSE.TXT",
         "WHATSNEW.TXT"]
TEXT_LIMITS = {"KVSCAN.DOC": (None, 79), "FILE_ID.DIZ": (10, 45), "KVSCAN.BAT": (None, 79),
               "README.LOG": (None, 79), "LICENSE.TXT": (None, 79), "WHATSNEW.TXT": (None, 79)}


def source_text(*parts):
    with open(os.path.join(door.SOURCE_DIR, *parts), encoding="utf-8") as handle:
        return handle.read()


def dos_lines(data):
    return data.decode("cp437").split("\r\n")[:-1]


class ReleaseArchive(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with zipfile.ZipFile(door.ARCHIVE) as archive:
            cls.names = archive.namelist()
            cls.files = {name: archive.read(name) for name in cls.names}

    def test_seven_files_under_dos_names(self):
        self.assertEqual(os.path.basename(door.ARCHIVE), "KVSCAN12.ZIP")
        self.assertEqual(sorted(self.names), sorted(FILES))
        tested = subprocess.run(["unzip", "-tq", door.ARCHIVE], stdout=subprocess.PIPE, text=True)
        self.assertEqual(tested.returncode, 0, tested.stdout)

    def test_the_door_is_the_one_built(self):
        with open(dosbox.dos_program("KVSCAN"), "rb") as handle:
            self.assertEqual(self.files["KVSCAN.EXE"], handle.read())
        self.assertEqual(self.files["KVSCAN.EXE"][:2], b"MZ")

    def test_text_files_are_dos_text_within_their_limits(self):
        for name, (most_lines, most_columns) in TEXT_LIMITS.items():
            with self.subTest(name=name):
                data = self.files[name]
                self.assertTrue(data.endswith(b"\r\n"))
                self.assertNotIn(b"\n", data.replace(b"\r\n", b""))
                self.assertNotIn(b"\r", data.replace(b"\r\n", b""))
                lines = dos_lines(data)
                if most_lines:
                    self.assertLessEqual(len(lines), most_lines)
                for line in lines:
                    self.assertLessEqual(len(line), most_columns, line)

    def test_no_word_of_a_manual_table_is_split(self):
        shown = set(" ".join(dos_lines(self.files["KVSCAN.DOC"])).split())
        for table in manual_text.tables(manual_text.manual_lines()):
            for row in table:
                for cell in row:
                    for word in doc_text.inline(cell).split():
                        self.assertTrue(word in shown, f"{word!r} is split in KVSCAN.DOC")

    def test_release_notes_and_licence(self):
        self.assertEqual(dos_lines(self.files["WHATSNEW.TXT"]),
                         changelog.whatsnew(changelog.releases(source_text("CHANGELOG.md")))
                         .splitlines())
        self.assertEqual(dos_lines(self.files["LICENSE.TXT"]), source_text("LICENSE").splitlines())
        self.assertTrue(re.search(r"^Version 1\.2\.0, \d{4}-\d\d-\d\d$",
                                  "\n".join(dos_lines(self.files["WHATSNEW.TXT"])), re.M))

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

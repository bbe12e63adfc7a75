"""The archive's node batch file KVSCAN.BAT in DOSBox, with a stand-in for
the door that ends with a given exit code: it shows the number of the DOS
I/O error that ended the door and that the door could not start, and goes
back to the host's drive and directory (KVHOME) afterwards."""

import os
import shutil
import unittest
import zipfile

import door
import dosbox
from harness.comparison import screen_row
from harness.site import Site

# The door's exit codes and what the batch file shows after each.
CASES = [(code, f'KVSCAN stopped on DOS I/O error {code} (KVSCAN.DOC: "I/O error codes").')
         for code in (2, 5, 32, 100, 162, 255)]
CASES += [(1, "KVSCAN could not start: see the message above.")]


def read(*parts):
    with open(os.path.join(*parts), "rb") as handle:
        return handle.read()


class NodeBatch(unittest.TestCase):
    def test_exit_codes_shown_and_the_batch_goes_home(self):
        site = Site(node_drive=True)
        self.addCleanup(site.remove)
        programs = os.path.join(site.dir, "e")
        for directory in ("HOST", "STANDIN"):
            os.makedirs(os.path.join(programs, directory))
        with zipfile.ZipFile(door.ARCHIVE) as archive:
            archive.extract("KVSCAN.BAT", programs)
        shutil.copy(dosbox.dos_program("EXITCODE"), os.path.join(programs, "STANDIN", "KVSCAN.EXE"))
        shutil.copy(dosbox.dos_program("SCRDUMP"), programs)
        batch = ["SET KVDOOR=E:\\STANDIN", "SET KVSYS=C:\\KV\\", "SET KVLOG=D:\\CALLER.LOG",
                 "SET KVHOME=E: \\HOST", "CLS"]
        batch += [f"CALL E:\\KVSCAN.BAT D: \\ {code}" for code, _ in CASES]
        batch += ["CD > D:\\AFTER.TXT", "E:\\SCRDUMP.EXE D:\\SCREEN.BIN"]
        dosbox.DosBox({"C": site.c, "D": site.work, "E": programs}, batch_drive="E").run(batch)
        screen = read(site.work, "SCREEN.BIN")
        shown = [screen_row(screen, row)[0] for row in range(1, 26)]
        self.assertEqual([line for line in shown if line.startswith("KVSCAN")][:len(CASES)],
                         [text for _, text in CASES])
        self.assertEqual(read(site.work, "AFTER.TXT"), b"E:\\HOST\r\n")


if __name__ == "__main__":
    unittest.main()

"""KVSCAN.EXE at the DOS prompt in DOSBox: "/?" and "/VERSION" alone show the
usage screen and the version line and end with exit code 0, the same text
as the Linux build shows, and a command line with more on it reaches the
door unchanged."""

import os
import shutil
import subprocess
import tempfile
import unittest

import dosbox
import door

# Each case: the name of its output file and the command tail.
CASES = [("USAGE", "/?"), ("VERSION", "/version"), ("HANDED", "/? /NOLOG")]


def linux_output(tail, work):
    done = subprocess.run([os.environ["KVSCAN_BIN"]] + tail.split(), cwd=work,
                          env={"PATH": "/usr/bin:/bin", "KVSCAN_DRIVE_C": work},
                          stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, timeout=60)
    return done.returncode, done.stdout


class InformationRequests(unittest.TestCase):
    def test_usage_and_version_at_the_dos_prompt(self):
        work = tempfile.mkdtemp(prefix="kvscan-dos-usage-")
        self.addCleanup(shutil.rmtree, work, True)
        drive = os.path.join(work, "d")
        os.makedirs(drive)
        door.unpack_door(drive)
        # A batch file of its own for each case: the exit code lines' labels
        # may stand only once in a file.
        for name, tail in CASES:
            lines = ["@ECHO OFF", f"D:\\KVSCAN.EXE {tail} > D:\\{name}.TXT"]
            lines += dosbox.exit_code_lines(f"D:\\{name}.COD")
            with open(os.path.join(drive, name + ".BAT"), "w", newline="") as batch:
                batch.write("\r\n".join(lines) + "\r\n")
        dosbox.DosBox({"D": drive}, batch_drive="D").run([f"CALL D:\\{name}.BAT"
                                                          for name, _ in CASES])
        for name, tail in CASES:
            with self.subTest(tail=tail):
                with open(os.path.join(drive, name + ".TXT"), "rb") as handle:
                    shown = handle.read()
                code = dosbox.read_exit_code(drive, name + ".COD")
                linux_work = os.path.join(work, "linux-" + name)
                os.makedirs(linux_work)
                self.assertEqual((code, shown), linux_output(tail, linux_work))
                if name == "HANDED":
                    self.assertIn(b"Unable to find KVDOORS.DAT", shown)
                else:
                    self.assertTrue(shown.startswith(b"KVSCAN 1.2.0 - "), shown)
        with open(os.path.join(drive, "USAGE.TXT"), "rb") as handle:
            usage = handle.read()
        for named in (b"KVSCAN.DOC", b"README.LOG", b"/VERSION"):
            self.assertIn(named, usage)


if __name__ == "__main__":
    unittest.main()

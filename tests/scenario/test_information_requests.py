"""`kvscan --help` and `kvscan --version` are answered by the Linux process
when either is the only argument, `/?` and `/VERSION` (any case) by the door
itself, as on DOS; any other command line, these words included, reaches
the door unchanged."""

import os
import subprocess
import tempfile
import unittest

LOG_MISSING = "/LOG= keyword is missing (or has embedded spaces) !"
NO_DOOR_FILE = "Unable to find KVDOORS.DAT"
DOOR_VERSION = "KVSCAN 1.2.0 - Kestovar Message Base Scan Utility"


def run(arguments):
    with tempfile.TemporaryDirectory(prefix="kvscan-") as work:
        environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "KVSCAN_DRIVE_C": work}
        # A key at the console ends the wait after the start-up stop.
        done = subprocess.run([os.environ["KVSCAN_BIN"]] + arguments, cwd=work, env=environment,
                              input=b"\r", stdout=subprocess.PIPE, timeout=60)
    return done.returncode, done.stdout.decode("cp437")


class InformationRequests(unittest.TestCase):
    def test_help(self):
        code, output = run(["--help"])
        self.assertEqual(code, 0)
        self.assertTrue(output.startswith("Usage: kvscan [SWITCH]...\n"), output)
        for text in ("tty:DEVICE", "tcp:HOST:PORT", "listen:[HOST:]PORT", "fd:N", "stdio",
                     "none", ",telnet", "/LOG=FILE", "/NOLOG", "KVSCAN_DRIVE_X", "man kvscan",
                     "share/doc/kvscan/sysop.md"):
            self.assertIn(text, output)

    def test_version(self):
        self.assertEqual(run(["--version"]), (0, "kvscan 1.2.0\n"))

    def test_the_doors_own_usage_and_version(self):
        code, usage = run(["/?"])
        self.assertEqual(code, 0)
        lines = usage.split("\r\n")
        self.assertEqual(lines[0], DOOR_VERSION)
        self.assertIn("Usage: KVSCAN /LOG=drive:\\path\\file [switch]...", lines)
        self.assertIn("KVSCAN.DOC", usage)
        self.assertIn("README.LOG", usage)
        self.assertTrue(all(len(line) <= 79 for line in lines), usage)
        for asked in (["/VERSION"], ["/version"], [" /Version "]):
            with self.subTest(asked=asked):
                self.assertEqual(run(asked), (0, DOOR_VERSION + "\r\n"))
        # The door's version is the package's.
        self.assertIn(run(["--version"])[1].split()[1], DOOR_VERSION)

    def test_other_command_lines_reach_the_door(self):
        cases = [(["--help", "--version"], LOG_MISSING),
                 (["/?", "/NOLOG"], NO_DOOR_FILE),
                 (["/NOLOG", "/VERSION"], NO_DOOR_FILE),
                 (["/VER"], LOG_MISSING),
                 (["/??"], LOG_MISSING),
                 (["--version", "/NOLOG"], NO_DOOR_FILE),
                 (["/NOLOG", "--help"], NO_DOOR_FILE),
                 (["--HELP"], LOG_MISSING),
                 (["-help"], LOG_MISSING)]
        for arguments, shown in cases:
            with self.subTest(arguments=arguments):
                code, output = run(arguments)
                self.assertEqual(code, 0)
                self.assertIn(shown, output)
                self.assertNotIn("Usage: kvscan", output)
                self.assertNotIn("kvscan 1.2.0", output)
                self.assertNotIn(DOOR_VERSION, output)


if __name__ == "__main__":
    unittest.main()

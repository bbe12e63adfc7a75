"""`kvscan --help` and `kvscan --version` are answered by the Linux process
when either is the only argument; any other command line, these words
included, reaches the door unchanged."""

import os
import subprocess
import tempfile
import unittest

LOG_MISSING = "/LOG= keyword is missing (or has embedded spaces) !"
NO_DOOR_FILE = "Unable to find KVDOORS.DAT"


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

    def test_other_command_lines_reach_the_door(self):
        cases = [(["--help", "--version"], LOG_MISSING),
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


if __name__ == "__main__":
    unittest.main()

"""`cmake --install` of the release tree, staged in a scratch directory:
the programs, both man pages, the docs and the sample host land in their
GNU directories, and the staged kvscan runs the sample scan and names the
staged manual in its usage."""

import os
import subprocess
import tempfile
import unittest

import release

INSTALLED = ["bin/kvscan", "bin/kvscan_hold",
             "share/man/man1/kvscan.1", "share/man/man1/kvscan_hold.1",
             "share/doc/kvscan/sysop.md", "share/doc/kvscan/README.md",
             "share/kvscan/sample/KV/KVNODE.DAT", "share/kvscan/sample/KV/DATA/KVUSERS.DAT"]


class StagedInstall(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.stage = tempfile.TemporaryDirectory(prefix="kvscan-stage-")
        cls.prefix = release.install(cls.stage.name)

    @classmethod
    def tearDownClass(cls):
        cls.stage.cleanup()

    def test_every_file_in_its_directory(self):
        for path in INSTALLED:
            with self.subTest(path=path):
                self.assertTrue(os.path.isfile(os.path.join(self.prefix, path)))
        for program in ("kvscan", "kvscan_hold"):
            self.assertTrue(os.access(os.path.join(self.prefix, "bin", program), os.X_OK))

    def test_help_names_the_manual_beside_the_program(self):
        shown = subprocess.run([os.path.join(self.prefix, "bin", "kvscan"), "--help"], check=True,
                               stdout=subprocess.PIPE, text=True).stdout
        self.assertIn("the sysop manual in " + os.path.join(self.prefix, "share/doc/kvscan/sysop.md"),
                      shown)

    def test_staged_kvscan_runs_the_staged_sample(self):
        code, output = release.run_sample_scan(os.path.join(self.prefix, "bin", "kvscan"),
                                               os.path.join(self.prefix, "share/kvscan/sample"))
        self.assertEqual(code, 0, output)
        self.assertIn("MESSAGE BASE STATISTICS", output)


if __name__ == "__main__":
    unittest.main()

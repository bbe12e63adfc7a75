"""`cmake --install` of the release tree, staged in a scratch directory:
the programs, both man pages, the docs, the telnet service examples and the
sample host land in their GNU directories, every link of the installed
documents leads to an installed file, and the staged kvscan runs the sample
scan and names the staged manual in its usage."""

import glob
import os
import re
import subprocess
import tempfile
import unittest

import release

INSTALLED = ["bin/kvscan", "bin/kvscan_hold",
             "share/man/man1/kvscan.1.gz", "share/man/man1/kvscan_hold.1.gz",
             "share/doc/kvscan/sysop.md", "share/doc/kvscan/README.md",
             "share/doc/kvscan/README.LOG", "share/doc/kvscan/copyright",
             "share/doc/kvscan/changelog.gz", "share/doc/kvscan/examples/kvscan-call",
             "share/doc/kvscan/examples/kvscan.socket", "share/doc/kvscan/examples/kvscan@.service",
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
        for program in ("bin/kvscan", "bin/kvscan_hold", "share/doc/kvscan/examples/kvscan-call"):
            self.assertTrue(os.access(os.path.join(self.prefix, program), os.X_OK))

    def test_links_of_the_installed_documents_work(self):
        documents = glob.glob(os.path.join(self.prefix, "share/doc/kvscan/*.md"))
        self.assertIn(os.path.join(self.prefix, "share/doc/kvscan/README.md"), documents)
        for document in documents:
            with open(document) as handle:
                targets = re.findall(r"\]\(([^)#\s]+)", handle.read())
            for target in targets:
                if re.match(r"\w+:", target):
                    continue
                with self.subTest(document=os.path.basename(document), target=target):
                    self.assertTrue(os.path.exists(os.path.join(os.path.dirname(document), target)))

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

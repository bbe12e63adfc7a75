"""The Debian package and the .tar.gz that CPack makes of the release tree:
lintian accepts the package; it names its shared-library dependencies, has
a wrapped description with a summary, the machine-readable copyright file,
the changelog and compressed man pages; the kvscan unpacked from it (into a
scratch root, so the machine stays as it was) runs the sample scan that it
brings along, and apt would install it; the .tar.gz holds the same files."""

import gzip
import os
import re
import subprocess
import tarfile
import tempfile
import unittest

import release


class Packages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory(prefix="kvscan-package-")
        subprocess.run(["cpack", "-G", "DEB;TGZ", "-B", cls.scratch.name], cwd=release.RELEASE_TREE,
                       check=True, stdout=subprocess.DEVNULL)
        found = {name.rsplit(".", 1)[-1]: os.path.join(cls.scratch.name, name)
                 for name in os.listdir(cls.scratch.name)}
        cls.deb, cls.tgz = found["deb"], found["gz"]

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def field(self, name):
        return subprocess.run(["dpkg-deb", "-f", self.deb, name], check=True,
                              stdout=subprocess.PIPE, text=True).stdout.strip()

    def test_control_fields(self):
        self.assertEqual(os.path.basename(self.deb), f"kvscan_1.2.0_{self.field('Architecture')}.deb")
        self.assertEqual(self.field("Package"), "kvscan")
        self.assertEqual(self.field("Version"), "1.2.0")
        self.assertEqual(self.field("Maintainer"), "The KVSCAN developers <kvscan@example.org>")
        # libtelnet and the C++ library are linked in; the C library,
        # ncursesw and zlib are shared.
        depends = self.field("Depends")
        for library in ("libc6", "libncursesw6", "zlib1g"):
            self.assertIn(library, depends)
        for library in ("libtelnet2", "libstdc++6", "libgcc-s1"):
            self.assertNotIn(library, depends)
        info = subprocess.run(["dpkg-deb", "-I", self.deb], check=True, stdout=subprocess.PIPE,
                              text=True).stdout
        self.assertIn("Depends: " + depends, info)

    def test_lintian_accepts_it(self):
        # Errors and warnings fail; the remaining information tags are the
        # door's own message texts (kept as sysops know them) and build
        # hardening notes.
        checked = subprocess.run(["lintian", "--fail-on", "error,warning", self.deb],
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.assertEqual(checked.returncode, 0, checked.stdout)
        self.assertNotRegex(checked.stdout, r"(?m)^[EW]: ")

    def test_description_has_a_summary_and_a_wrapped_long_part(self):
        summary, *long_part = self.field("Description").splitlines()
        self.assertEqual(summary, "message base scan door for the Kestovar bulletin-board host")
        self.assertGreater(len(long_part), 3)
        for line in long_part:
            self.assertTrue(line.startswith(" ") and len(line) <= 80, line)
        self.assertIn(" .", long_part)
        self.assertNotIn("&", "".join(long_part))

    def test_copyright_changelog_and_man_pages(self):
        with tempfile.TemporaryDirectory(prefix="kvscan-root-") as root:
            subprocess.run(["dpkg-deb", "-x", self.deb, root], check=True)
            doc = os.path.join(root, "usr/share/doc/kvscan")
            with open(os.path.join(doc, "copyright")) as handle:
                copyright_file = handle.read()
            with gzip.open(os.path.join(doc, "changelog.gz"), "rt") as handle:
                changelog = handle.read()
            for page in ("kvscan.1.gz", "kvscan_hold.1.gz"):
                with gzip.open(os.path.join(root, "usr/share/man/man1", page), "rt") as handle:
                    self.assertTrue(handle.read().startswith(".TH "), page)
        self.assertTrue(copyright_file.startswith(
            "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        self.assertIn("Copyright: 2026 The KVSCAN developers\nLicense: Expat\n", copyright_file)
        self.assertIn(" Permission is hereby granted, free of charge", copyright_file)
        self.assertRegex(changelog, r"^kvscan \(1\.2\.0\) unstable; urgency=medium\n")
        self.assertRegex(changelog, r"\n -- The KVSCAN developers <[^>]+>  \w{3}, \d\d \w{3} 2026 ")

    def test_apt_would_install_it(self):
        # apt's simulation resolves the dependencies as an install would,
        # without changing the machine.
        simulated = subprocess.run(["apt-get", "install", "--simulate", self.deb],
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.assertEqual(simulated.returncode, 0, simulated.stdout)
        self.assertRegex(simulated.stdout, r"Inst kvscan \(1\.2\.0 ")

    def test_unpacked_package_runs_the_sample_scan(self):
        with tempfile.TemporaryDirectory(prefix="kvscan-root-") as root:
            subprocess.run(["dpkg-deb", "-x", self.deb, root], check=True)
            for path in ("usr/share/man/man1/kvscan.1.gz", "usr/share/doc/kvscan/sysop.md"):
                self.assertTrue(os.path.isfile(os.path.join(root, path)), path)
            code, output = release.run_sample_scan(os.path.join(root, "usr/bin/kvscan"),
                                                   os.path.join(root, "usr/share/kvscan/sample"))
        self.assertEqual(code, 0, output)
        self.assertIn("MESSAGE BASE STATISTICS", output)

    def test_tar_gz_holds_what_the_package_holds(self):
        in_deb = subprocess.run(["dpkg-deb", "-c", self.deb], check=True, stdout=subprocess.PIPE,
                                text=True).stdout
        deb_files = {line.split()[-1].lstrip("./").removeprefix("usr/")
                     for line in in_deb.splitlines() if not line.startswith("d")}
        with tarfile.open(self.tgz) as archive:
            tgz_files = {member.name.split("/", 1)[1] for member in archive.getmembers()
                         if member.isfile()}
        self.assertEqual(tgz_files, deb_files)


if __name__ == "__main__":
    unittest.main()

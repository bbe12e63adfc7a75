"""The Debian package and the .tar.gz that CPack makes of the release tree:
the package names its shared-library dependencies, and the kvscan unpacked
from it (into a scratch root, so the machine stays as it was) runs the
sample scan that it brings along, and apt would install it; the .tar.gz
holds the same files."""

import os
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
        self.assertEqual(self.field("Maintainer"), "The KVSCAN project")
        depends = self.field("Depends")
        for library in ("libc6", "libncursesw6", "libtelnet2"):
            self.assertIn(library, depends)
        info = subprocess.run(["dpkg-deb", "-I", self.deb], check=True, stdout=subprocess.PIPE,
                              text=True).stdout
        self.assertIn("Depends: " + depends, info)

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
            for path in ("usr/share/man/man1/kvscan.1", "usr/share/doc/kvscan/sysop.md"):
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

"""The man pages render without a warning, and kvscan(1) names every switch
the program asks for and every environment variable that the program and
the Linux platform read, so that a new one cannot go undocumented."""

import glob
import os
import re
import subprocess
import unittest

import release

MAN_DIR = os.path.join(release.SOURCE_DIR, "docs", "man")


def source_texts(*folders):
    for folder in folders:
        for path in glob.glob(os.path.join(release.SOURCE_DIR, "src", folder, "**", "*.cpp"),
                              recursive=True):
            with open(path) as handle:
                yield handle.read()


def switches_asked_for():
    names = set()
    for text in source_texts("scan", "host", "terminal", "serial", "logs", "share", "support"):
        names |= set(re.findall(r'Switch(?:Present|Value)\("(/\w+)"\)', text))
    return names


def variables_read():
    names = set()
    for text in source_texts("scan", "host", "support"):
        names |= set(re.findall(r'EnvironmentValue\("(\w+)"\)', text))
    for text in source_texts("platform/hosted"):
        names |= set(re.findall(r'getenv\("(\w+)"\)', text))
        names |= set(re.findall(r'"(KVSCAN_[A-Z]+)"? ?\+', text))
    return names


def page_text(name):
    rendered = subprocess.run(["mandoc", "-T", "ascii", os.path.join(MAN_DIR, name)], check=True,
                              stdout=subprocess.PIPE, text=True).stdout
    return re.sub(r".\x08", "", rendered)  # without the overstrike of bold and underline


class ManPages(unittest.TestCase):
    def test_render_without_warnings(self):
        for page in ("kvscan.1", "kvscan_hold.1"):
            with self.subTest(page=page):
                lint = subprocess.run(["mandoc", "-T", "lint", "-W", "warning",
                                       os.path.join(MAN_DIR, page)],
                                      stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
                self.assertEqual((lint.returncode, lint.stdout), (0, ""))

    def test_every_switch_documented(self):
        switches = switches_asked_for()
        self.assertIn("/NOLOG", switches)
        text = page_text("kvscan.1").upper()
        for switch in sorted(switches):
            with self.subTest(switch=switch):
                self.assertIn(switch.upper(), text)

    def test_every_environment_variable_documented(self):
        variables = variables_read()
        self.assertTrue({"QJ", "KVPATH", "PATH", "KVSCAN_SCREEN_DUMP"} <= variables, variables)
        text = page_text("kvscan.1")
        for variable in sorted(variables | {"KVSCAN_DRIVE_", "KVSCAN_COM1", "KVSCAN_COM4"}):
            with self.subTest(variable=variable):
                self.assertIn(variable, text)

    def test_every_line_kind_documented(self):
        text = page_text("kvscan.1")
        with open(os.path.join(release.SOURCE_DIR, "src/platform/hosted/linux/line_open.cpp")) as handle:
            kinds = set(re.findall(r'StartsWith\(setting, "(\w+:)"\)|setting == "(\w+)"', handle.read()))
        kinds = {prefix or whole for prefix, whole in kinds}
        self.assertTrue({"tty:", "listen:", "stdio", "none"} <= kinds, kinds)
        for kind in sorted(kinds | {",telnet"}):
            with self.subTest(kind=kind):
                self.assertIn(kind, text)


if __name__ == "__main__":
    unittest.main()

"""The manual's table of switches holds every switch the program looks
up, each with its value or without one as the program reads it, and
nothing else."""

import glob
import os
import re
import unittest

from manual_text import SOURCE_DIR, code_spans, section, tables


def program_switches():
    """{switch name: True when it carries a value} from the sources."""
    switches = {}
    for path in glob.glob(os.path.join(SOURCE_DIR, "src", "**", "*.cpp"), recursive=True):
        with open(path, encoding="latin-1") as f:
            code = f.read()
        for kind, name in re.findall(r'(SwitchPresent|SwitchValue|Flag)\("(/\w+)"\)', code):
            switches[name.upper()] = kind == "SwitchValue"
        # The door-file lines that local mode fills from a switch.
        for kind, name in re.findall(r'(SwitchNumber|SwitchFlag), "(/\w+)"', code):
            switches[name.upper()] = kind == "SwitchNumber"
        if re.search(r'silence\[\] = "/SHHH"', code):
            switches["/SHHH"] = False
    return switches


def manual_switches():
    switches = {}
    for row in tables(section("### Every switch"))[0][1:]:
        for span in code_spans(row[0]):
            name, _, value = span.partition("=")
            switches[name.upper()] = bool(value)
    return switches


class Switches(unittest.TestCase):
    def test_the_table_holds_the_program_s_switches(self):
        self.assertEqual(manual_switches(), program_switches())

    def test_every_switch_but_the_obsolete_has_an_example(self):
        for row in tables(section("### Every switch"))[0][1:]:
            if "obsolete" not in row[1]:
                self.assertTrue(code_spans(row[2]), row)


if __name__ == "__main__":
    unittest.main()

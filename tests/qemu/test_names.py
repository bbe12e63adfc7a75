"""DOS's limit on the length of a name, on FreeDOS under QEMU: the length
cases of the names table that the Linux build's file test checks
(tests/support/dos_name_cases.h), answered as the table says, seen by the
DOS smoke program (SMOKE.EXE). The table's other cases follow DOSBox, which
answers some refused characters with other codes than FreeDOS."""

import os
import shutil
import tempfile
import unittest

import machine
from test_smoke import SmokeReport, make_name_tree


class NamesOnFreeDos(unittest.TestCase):
    def test_names_and_their_length_limits(self):
        reason = machine.missing()
        if reason:
            self.skipTest(reason)
        tree = tempfile.mkdtemp(prefix="kvscan-names-")
        self.addCleanup(lambda: shutil.rmtree(tree, ignore_errors=True))
        make_name_tree(tree)
        pc = machine.Machine({"C": tree})
        self.addCleanup(pc.remove)
        pc.start(["C:", "A:\\SMOKE.EXE", "SET CODE=0"])
        pc.wait(timeout=90)
        smoke = SmokeReport(os.path.join(tree, "SMOKE.TXT"))
        self.assertGreater(len(smoke.length_cases), 0)
        for error, first, expected_error, expected_first, name in smoke.length_cases:
            self.assertEqual((error, first), (expected_error, expected_first), name)


if __name__ == "__main__":
    unittest.main()

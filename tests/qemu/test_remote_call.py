"""A caller on COM1 of FreeDOS under QEMU against the Linux build: the
same bytes on the line and at the console, exit codes, screens and logs."""

import os
import unittest

from both_pcs import MORE_ANSWERS, REMOTE_ARGUMENTS, SCAN_ALL, BothPcs, Case
from harness.comparison import sample_host
from harness.texts import MORE_PROMPT, SELECTION_PROMPT



def lose_index(node):
    os.remove(os.path.join(node.c, "KV", "MSGS", "KVMSG01.IDX"))


class RemoteCall(BothPcs):
    def test_scans_and_an_error_end(self):
        outcomes = self.run_cases({
            "full scan with More": (sample_host(), Case(REMOTE_ARGUMENTS, SCAN_ALL), {}),
            "queued at the menu": (sample_host(), Case(
                REMOTE_ARGUMENTS, [(SELECTION_PROMPT, b"Q")] + MORE_ANSWERS), {}),
            "skip at the menu": (sample_host(), Case(
                REMOTE_ARGUMENTS, [(SELECTION_PROMPT, b"S")]), {}),
            "missing index": (sample_host(), Case(REMOTE_ARGUMENTS, SCAN_ALL),
                              {"change": lose_index}),
        })
        on_linux = {name: outcome for name, (outcome, _) in outcomes.items()}
        self.assertIn(MORE_PROMPT, on_linux["full scan with More"].received)
        self.assertIn(b"MESSAGE BASE STATISTICS", on_linux["full scan with More"].received)
        self.assertIn(b"Unable to open Indx file", on_linux["missing index"].received)
        self.assertIsNotNone(outcomes["missing index"][1].read("c", "KV", "DATA", "HEYSYSOP.LOG"))
        for name, outcome in on_linux.items():
            with self.subTest(name):
                self.assertEqual(outcome.exit_codes, [0])


if __name__ == "__main__":
    unittest.main()

"""A record read that finds too few bytes (the caller's record, a last-read
entry, a pointer record) ends with the error report and exit code 0 on
FreeDOS under QEMU exactly as on Linux, in every one of several runs in one
boot, so that a fault of the time of day that shows in some runs only
cannot hide."""

import os
import unittest

from both_pcs import BothPcs, key, local_case
from harness.texts import SELECTION_PROMPT
from make_host import Caller, Conference, Host, Message

RUNS = 8
LOGGED = ["/L", "/P=C:\\KV\\", "/LOG=D:\\CALLER.LOG"]
SYSOP = "Sysop"


def two_conferences(callers):
    """Conference 1 with mail to the sysop at entry 2, conference 2 plain."""
    conferences = [Conference(0, False, [Message(1), Message(2, to=SYSOP)], last_read=[0, 0]),
                   Conference(0, False, [Message(5)], last_read=[0, 0])]
    return Host(conferences, callers)


def cut(size, *parts):
    def change(node):
        with open(os.path.join(node.c, "KV", *parts), "r+b") as handle:
            handle.truncate(size)
    return change


SCAN_ALL = [(SELECTION_PROMPT, key("A"))]

# (name, callers, change to the tree, more arguments, keys, what the report names)
CASES = [
    ("caller record", [Caller(SYSOP), Caller("Ada Quill")], None, ["/POS=2"], [],
     b"Unable to read user file"),
    ("last-read entry", [Caller("Ada Quill"), Caller(SYSOP)], cut(4, "MSGS", "KVMSG02.LMR"),
     ["/POS=1"], SCAN_ALL, b"Unable to read last message read"),
    ("pointer record", [Caller(SYSOP), Caller("Ada Quill")], cut(256, "MSGS", "KVMSG01.PTR"), [],
     SCAN_ALL, b"Unable to read message ptr file"),
]


class ShortReads(BothPcs):
    # A retry that compared an unrounded time of day with a stored one
    # ended about one run in two with exit code 100, unreported.
    def test_each_short_read_is_reported_in_every_run(self):
        case = {name: (two_conferences(callers),
                       local_case(LOGGED + arguments, keys=keys, runs=RUNS),
                       {"local": True, "change": change})
                for name, callers, change, arguments, keys, _ in CASES}
        outcomes = self.run_cases(case)
        for name, _, _, _, _, report in CASES:
            with self.subTest(name):
                on_linux, linux = outcomes[name]
                self.assertEqual(on_linux.exit_codes, [0] * RUNS)
                self.assertEqual(on_linux.console.count(report), RUNS)
                self.assertEqual(linux.read("d", "CALLER.LOG").count(report), RUNS)


if __name__ == "__main__":
    unittest.main()

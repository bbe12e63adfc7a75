"""The caller log on a full drive on FreeDOS under QEMU against the Linux
build on a full tmpfs: DOS's function 36h says the entry does not fit
before any of it is written, the door ends with 101 (a full disk) as on
Linux, the log keeps what it had, and HEYSYSOP.LOG gets what it gets on
Linux: the report's entry and the fatal end's, written from the top of
DOS's stack."""

import unittest

from both_pcs import BothPcs, local_case
from harness.disk_faults import root_only
from make_host import Caller, Conference, Host, Message

SYSOP = "Sysop"
HOST_LOG = b"host log line \r\n" * 256  # eight 512-byte clusters, one 4 KiB page
# The caller's record cannot be read: the error report, then its log entry.
ARGUMENTS = ["/L", "/POS=2", "/P=C:\\KV\\", "/LOG=E:\\CALLERS.LOG"]
REPORT = b"Unable to write E:\\CALLERS.LOG: 101: Disk Write Error"
ALERT = b".    Unable to write E:\\CALLERS.LOG\r\n      .    Error (101) 101: Disk Write Error\r\n"

# (name, the log before the run)
CASES = [
    ("six bytes left in the log's last cluster", HOST_LOG[:-6]),
    ("no room at all", HOST_LOG),
]


def small_host():
    return Host([Conference(0, False, [Message(1), Message(2, to=SYSOP)], last_read=[0])],
                [Caller(SYSOP), Caller("Ada Quill")])


class FullDisk(BothPcs):
    @root_only
    def test_an_entry_that_does_not_fit_ends_with_101_and_none_of_it_is_written(self):
        outcomes = self.run_cases({name: (small_host(), local_case(ARGUMENTS, full_log=log),
                                          {"local": True})
                                   for name, log in CASES})
        for name, log in CASES:
            with self.subTest(name):
                on_linux, linux = outcomes[name]
                self.assertEqual(on_linux.exit_codes, [101])
                self.assertIn(REPORT, on_linux.console)
                self.assertEqual(linux.read("e", "CALLERS.LOG"), log, "part of an entry was written")
                self.assertTrue(linux.read("c", "KV", "DATA", "HEYSYSOP.LOG").endswith(ALERT))


if __name__ == "__main__":
    unittest.main()

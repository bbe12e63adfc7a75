"""Logs that DOS itself refuses, on FreeDOS under QEMU against the Linux
build: the code DOS gives and the code the Linux build maps its error to
lead the door the same way (the fallback log, the exit code, the report
on the screen and in the logs)."""

import os
import unittest

from both_pcs import BothPcs, local_case
from harness.disk_faults import root_only
from make_host import Caller, Conference, Host, Message

SYSOP = "Sysop"
PRIVATE_LOG = b"private log line\r\n"
# The caller's record cannot be read: the error report, then its log entry.
ARGUMENTS = ["/L", "/POS=2", "/P=C:\\KV\\"]
ENTRY = b".    Unable to read user file\r\n.    Error 100: Disk Read Error\r\n"

# (name, the caller log asked for, read-only files, exit code, C:\PRIVATE.LOG after).
# A read-only file is refused as DOS refuses a file another node holds:
# given up after the sharing wait, with no fatal end.
CASES = [
    ("a directory that is not there", "D:\\NODIR\\CALLERS.LOG", [], 0, PRIVATE_LOG + ENTRY),
    ("a drive that is not there", "Q:\\CALLERS.LOG", [], 0, PRIVATE_LOG + ENTRY),
    ("a read-only caller log", "D:\\CALLERS.LOG", [("D", "CALLERS.LOG")], 0,
     PRIVATE_LOG + ENTRY),
    ("no log and a read-only fallback", "Q:\\CALLERS.LOG", [("C", "PRIVATE.LOG")], 0,
     PRIVATE_LOG),
]


def small_host():
    return Host([Conference(0, False, [Message(1), Message(2, to=SYSOP)], last_read=[0])],
                [Caller(SYSOP), Caller("Ada Quill")])


def with_logs(node):
    for directory, name in ((node.c, "PRIVATE.LOG"), (node.work, "CALLERS.LOG")):
        with open(os.path.join(directory, name), "wb") as log:
            log.write(PRIVATE_LOG)


class LogErrors(BothPcs):
    @root_only
    def test_dos_and_linux_refuse_a_log_alike(self):
        outcomes = self.run_cases({
            name: (small_host(),
                   local_case(ARGUMENTS + ["/LOG=" + log], read_only=read_only),
                   {"local": True, "change": with_logs})
            for name, log, read_only, _, _ in CASES})
        for name, _, _, code, private in CASES:
            with self.subTest(name):
                on_linux, linux = outcomes[name]
                self.assertEqual(on_linux.exit_codes, [code])
                self.assertEqual(linux.read("c", "PRIVATE.LOG"), private)


if __name__ == "__main__":
    unittest.main()

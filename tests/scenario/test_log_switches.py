"""The start-up check of the log switches: "/LOG=" without a value stops the
program, "/CALLER" only warns. Their pauses run on a fast clock."""

import os
import tempfile
import time
import unittest

from kvscenario import (SELECTION_PROMPT, Caller, Conference, Host, Message, Site, Tally,
                        assert_report)

FAST = "+0 x50"
MISSING_LOG = (b"\r\n/LOG= keyword is missing (or has embedded spaces) !\r\n\r\n"
               b"/LOG= must be used to specify the full drive:\\path\\log\r\n"
               b"of the log file to be used! See the README.LOG file included...\r\n\r\n"
               b"For example: /LOG=C:\\KV\\WORK\\CALLERS.LOG\r\n\r\n")
CALLER_WARNING = (b"\r\n/CALLER keyword is no longer valid!\r\n"
                  b"/CALLER keyword should be changed to /LOG=\r\n"
                  b"See the README.LOG file included...\r\n\r\n")


def one_conference():
    return Host([Conference(0, False, [Message(1, to="Sysop")], last_read=[0])], [Caller("Sysop")])


class LogSwitches(unittest.TestCase):
    def test_a_missing_log_value_stops_the_start_up(self):
        for args in ("/L /P=C:\\KV\\", "/L /P=C:\\KV\\ /LOG=", "/L /P=C:\\KV\\ /LOG= C:\\X.LOG"):
            with self.subTest(args):
                site = Site(one_conference())
                before = site.tree_hashes()
                began = time.monotonic()
                with tempfile.TemporaryFile() as errors:
                    result = site.run(args, faketime=FAST, errors=errors)
                    errors.seek(0)
                    # The screen is a pipe here: the reason goes to standard error too.
                    self.assertEqual(errors.read(),
                                     b"kvscan: /LOG= keyword is missing (or has embedded spaces) !\n")
                self.assertEqual(result.out, MISSING_LOG)
                self.assertEqual(result.code, 0)
                self.assertLess(time.monotonic() - began, 20)  # 32 s on the fast clock
                self.assertEqual(os.listdir(site.work), [])  # stopped before the door file
                self.assertEqual(site.tree_hashes(), before)

    def test_the_caller_switch_warns_and_the_run_goes_on(self):
        for switch in ("/CALLER", "/callers"):
            with self.subTest(switch):
                host = one_conference()
                site = Site(host)
                result = site.run("/L /P=C:\\KV\\ /NOLOG " + switch, faketime=FAST,
                                  dialogue=[(SELECTION_PROMPT, b"A"), (b"More: ", b" ")])
                self.assertTrue(result.out.startswith(CALLER_WARNING), result.out[:300])
                assert_report(self, result.out[len(CALLER_WARNING):],
                              Tally(host, 0, "Sysop", 999, "A"))
                self.assertEqual(result.code, 0)


if __name__ == "__main__":
    unittest.main()

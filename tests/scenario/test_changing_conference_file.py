"""The conference file cut by the host while another node holds its first
record: the door, waiting for that record, finds fewer records than the
file had when it was opened, and scans the conferences it loaded."""

import os
import threading
import time
import unittest

from kvremote import Holder
from kvscenario import SELECTION_PROMPT, Caller, Conference, Host, Message, Site, Tally, assert_report

SYSOP = "Sysop"


def mail_host(conferences):
    return Host([Conference(0, False, [Message(1, to=SYSOP), Message(2)], last_read=[0])
                 for _ in range(conferences)], [Caller(SYSOP)])


class CutWhileHeld(unittest.TestCase):
    def test_a_file_cut_from_ten_records_to_one_scans_the_one(self):
        site = Site(mail_host(10))
        table = site.path("KVMCONF.DAT")
        holder = Holder(table, "0x42", 3, (0, 128))
        self.addCleanup(holder.process.kill)
        # The door has opened the file and waits for record 0 when it is cut.
        cut = threading.Timer(1.5, os.truncate, (table, 128))
        cut.start()
        self.addCleanup(cut.cancel)
        result = site.run(dialogue=[(SELECTION_PROMPT, b"A"), (b"More: ", b" ")])
        self.assertEqual(result.code, 0, result.out[-300:])
        self.assertGreaterEqual(time.monotonic() - holder.held, 3)  # the door waited the hold out
        assert_report(self, result.out, Tally(mail_host(1), 0, SYSOP, 999, "A"))


if __name__ == "__main__":
    unittest.main()

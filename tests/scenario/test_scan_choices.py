"""Local scans of a small exact tree: the menu's three choices, the forcing
switches, levels and queued bits, last-read numbers, flags and deleted
entries, byte for byte."""

import time
import unittest

from kvscenario import (Caller, Conference, Host, Message, Site, Tally, assert_report, golden,
                        SELECTION_PROMPT)

SYSOP = "Sysop"


def small_host(sysop_date="01-01-90"):
    to_sysop = dict(to=SYSOP)
    conferences = [
        # Last read 3: entry 3 (equal) is not new, 5 and 6 are; 4 is deleted.
        Conference(0, False, [
            Message(1, sender=SYSOP),
            Message(2, old=True, **to_sysop),
            Message(3, **to_sysop),
            Message(4, deleted=True, sender=SYSOP, **to_sysop),  # still tallied as mail
            Message(5, sender=SYSOP, **to_sysop),                # from and to the caller
            Message(6, skip=True, **to_sysop),
        ], last_read=[3, 0]),
        # Exactly level 100 only: queued by the caller but out of reach.
        Conference(100, True, [Message(1, **to_sysop)], last_read=[0, 0]),
        # Stored as FFFFh: level -1, open to all; last read equals the last number.
        Conference(-1, False, [Message(10), Message(11, old=True, **to_sysop), Message(12)],
                   last_read=[12, 0]),
        # Exactly the caller's level; last read above every number.
        Conference(999, True, [Message(100, **to_sysop), Message(103)], last_read=[500, 0]),
        Conference(1000, False, [Message(1, **to_sysop)], last_read=[0, 0]),
        # Last read 0, numbers from 1: every live entry is new.
        Conference(0, False, [Message(1), Message(2, deleted=True), Message(3, sender=SYSOP),
                              Message(4, to="John Smith")], last_read=[0, 0]),
    ]
    callers = [Caller(SYSOP, sysop_date, queued={1, 2, 4}), Caller("John Smith", queued={6})]
    return Host(conferences, callers)


class ScanChoices(unittest.TestCase):
    def scan(self, selection, args=None, forced=False, host=None):
        host = host or small_host()
        site = Site(host)
        before = site.tree_hashes()
        dialogue = [] if forced else [(SELECTION_PROMPT, selection.lower().encode())]
        dialogue.append((b"More: ", b"\r"))
        result = site.run(args, dialogue) if args else site.run(dialogue=dialogue)
        tally = Tally(host, 0, SYSOP, 999, selection)
        assert_report(self, result.out, tally, selection, forced)
        self.assertEqual(result.code, 0)
        self.assertEqual(site.tree_hashes(), before)
        return tally, result

    def test_all_conferences(self):
        tally, result = self.scan("A")
        self.assertEqual(result.out.decode("latin-1"), golden("scan_all").decode("latin-1"))
        self.assertEqual(tally.scanned, [1, 3, 4, 6])
        self.assertEqual(tally.counts, dict(total=15, new=5, queued=2, new_to_you=4,
                                            old_to_you=2, from_you=3))

    def test_queued_conferences_only(self):
        tally, result = self.scan("Q")
        self.assertEqual(result.out.decode("latin-1"), golden("scan_queued").decode("latin-1"))
        self.assertEqual(tally.scanned, [1, 4])
        self.assertIn(b"Scan 2 Queued Conferences", result.out)
        self.assertNotIn(b"New Messages Queued", result.out)

    def test_skip_ends_after_the_echo(self):
        _, result = self.scan("S")
        self.assertTrue(result.out.endswith(SELECTION_PROMPT + b"S\r\n\r\n"))

    def test_force_scans_all_without_the_menu(self):
        self.scan("A", args="/L /P=C:\\KV\\ /NOLOG /FORCE", forced=True)

    def test_force_once_forces_unless_the_caller_date_is_today(self):
        today = time.strftime("%m-%d-%y")
        self.scan("A", args="/L /P=C:\\KV\\ /NOLOG /FORCEONCE", host=small_host(today))
        self.scan("A", args="/L /P=C:\\KV\\ /NOLOG /FORCEONCE", forced=True,
                  host=small_host("12-31-89"))

    def test_no_conferences(self):
        tally, result = self.scan("A", host=Host([], [Caller(SYSOP)]))
        self.assertEqual(tally.scanned, [])
        self.assertIn(b"Scan 0 Queued Conferences", result.out)
        self.assertTrue(result.out.endswith(b"More: <S>top, <N>onStop, < ENTER > to continue? \r"
                                            + b" " * 48 + b"\r"))


if __name__ == "__main__":
    unittest.main()

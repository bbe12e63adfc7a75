"""Sizes that reach the edges: a second index block, three-digit file
names, and a count too wide for its column."""

import unittest

from kvscenario import (Caller, Conference, Host, Message, Site, Tally, assert_report,
                        SELECTION_PROMPT)

SYSOP = "Sysop"


class ScanSizes(unittest.TestCase):
    def scan(self, host, selection="A"):
        site = Site(host)
        before = site.tree_hashes()
        result = site.run(dialogue=[(SELECTION_PROMPT, selection.encode()), (b"More: ", b" ")])
        tally = Tally(host, 0, SYSOP, 999, selection)
        assert_report(self, result.out, tally, selection)
        self.assertEqual(result.code, 0)
        self.assertEqual(site.tree_hashes(), before)
        return tally, result

    def test_the_entry_after_a_full_block_reads_pointer_record_2500(self):
        messages = [Message(n) for n in range(1, 2501)]
        messages[1999] = Message(2000, to=SYSOP, old=True)
        messages.append(Message(2501, to=SYSOP))  # position 2501, the second block
        host = Host([Conference(0, False, messages, last_read=[2499])], [Caller(SYSOP)])
        tally, _ = self.scan(host)
        self.assertEqual(tally.counts, dict(total=2501, new=2, queued=0, new_to_you=1,
                                            old_to_you=1, from_you=0))

    def test_conferences_99_100_and_255_name_their_files(self):
        conferences = [Conference(1000, False) for _ in range(255)]
        for n, old in ((99, False), (100, True), (255, False)):
            conferences[n - 1] = Conference(0, False, [Message(7), Message(8, to=SYSOP, old=old)],
                                            last_read=[7])
        tally, result = self.scan(Host(conferences, [Caller(SYSOP)]))
        self.assertEqual(tally.scanned, [99, 100, 255])
        self.assertIn(b"NEW mail in conference: 99, 255, \b\b \r\n", result.out)
        self.assertIn(b"OLD Mail in conference: 100, \b\b \r\n", result.out)

    def test_a_count_of_eight_digits_is_shown_in_full(self):
        # A conference that is only counted: its index is a sparse file of
        # 12,345,678 entries.
        host = Host([Conference(0, False, [Message(1, to=SYSOP)], last_read=[0]),
                     Conference(0, False, last_read=[0])], [Caller(SYSOP, queued={1})])
        site = Site(host)
        with open(site.path("MSGS", "KVMSG02.IDX"), "r+b") as index:
            index.truncate(16 * 12345677)
        before = site.tree_hashes()
        result = site.run(dialogue=[(SELECTION_PROMPT, b"Q"), (b"More: ", b" ")])
        self.assertIn(b"     Total Messages Available: 12,345,678\r\n", result.out)
        self.assertIn(b"           Total New Messages:        1\r\n", result.out)
        self.assertEqual(result.code, 0)
        self.assertEqual(site.tree_hashes(), before)

    def test_a_part_entry_at_the_end_of_an_index_is_not_an_entry(self):
        host = Host([Conference(0, False, [Message(1), Message(2, to=SYSOP), Message(3)],
                                last_read=[0])], [Caller(SYSOP)])
        site = Site(host)
        with open(site.path("MSGS", "KVMSG01.IDX"), "ab") as index:
            index.write(b"\xff" * 15)
        result = site.run(dialogue=[(SELECTION_PROMPT, b"A"), (b"More: ", b" ")])
        assert_report(self, result.out, Tally(host, 0, SYSOP, 999, "A"))

    def test_a_part_record_at_the_end_of_the_conference_file_is_not_a_conference(self):
        host = Host([Conference(0, False, [Message(1, to=SYSOP)], last_read=[0]),
                     Conference(0, False, [Message(2, to=SYSOP)], last_read=[0])],
                    [Caller(SYSOP)])
        site = Site(host)
        with open(site.path("KVMCONF.DAT"), "ab") as table:
            table.write(b"\x01" * 50)
        result = site.run(dialogue=[(SELECTION_PROMPT, b"A"), (b"More: ", b" ")])
        assert_report(self, result.out, Tally(host, 0, SYSOP, 999, "A"))
        self.assertEqual(result.code, 0)

    def test_more_than_255_conference_records_are_ignored(self):
        conferences = [Conference(0, False, last_read=[0]) for _ in range(255)]
        conferences[254] = Conference(0, False, [Message(1, to=SYSOP)], last_read=[0])
        host = Host(conferences, [Caller(SYSOP)])
        site = Site(host)
        with open(site.path("KVMCONF.DAT"), "ab") as table:
            table.write(bytes(128 * 3))
        result = site.run(dialogue=[(SELECTION_PROMPT, b"A"), (b"More: ", b" ")])
        tally = Tally(host, 0, SYSOP, 999, "A")
        assert_report(self, result.out, tally)


if __name__ == "__main__":
    unittest.main()

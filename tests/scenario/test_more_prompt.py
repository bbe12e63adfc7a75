"""Mail lists long enough to wrap past column 70 and to bring the "More"
prompt, answered with space, N and S."""

import unittest

from kvscenario import (MORE_PROMPT, SELECTION_PROMPT, Caller, Conference, Host, Message, Site,
                        Tally, assert_report, golden)

SYSOP = "Sysop"


def crowded_host():
    """New mail to the caller in most of 255 conferences, old mail in every
    third one; conferences from 249 on have none, so the new list's wrap test can
    open a line that holds only its label."""
    conferences = []
    for n in range(1, 256):
        messages = [Message(1), Message(2, to=SYSOP, skip=(n >= 249)),
                    Message(3, to=SYSOP, old=True, skip=(n % 3 != 0))]
        conferences.append(Conference(0, False, messages, last_read=[1]))
    return Host(conferences, [Caller(SYSOP)])


class MorePrompt(unittest.TestCase):
    def scan(self, more_keys, transcript):
        """The run answers the prompts with `more_keys`, then with spaces, and
        shows the reviewed transcript."""
        host = crowded_host()
        site = Site(host)
        before = site.tree_hashes()
        expected = golden(transcript)
        prompts = expected.count(MORE_PROMPT)
        keys = (more_keys + b" " * prompts)[:prompts]
        dialogue = [(SELECTION_PROMPT, b"A")] + [(MORE_PROMPT, bytes([k])) for k in keys]
        result = site.run(dialogue=dialogue)
        self.assertEqual(result.out.decode("latin-1"), expected.decode("latin-1"))
        self.assertEqual(result.code, 0)
        self.assertEqual(site.tree_hashes(), before)
        return result, prompts

    def test_space_continues_page_after_page(self):
        result, prompts = self.scan(b"  ", "crowded_continue")
        self.assertGreaterEqual(prompts, 3)
        self.assertIn(b"NEW mail in conference: \b\b \r\n", result.out)
        assert_report(self, result.out, Tally(crowded_host(), 0, SYSOP, 999, "A"))

    def test_n_stops_pausing_for_the_rest_of_the_run(self):
        result, prompts = self.scan(b"n", "crowded_nonstop")
        self.assertEqual(prompts, 1)
        assert_report(self, result.out, Tally(crowded_host(), 0, SYSOP, 999, "A"))

    def test_s_stops_the_listing_and_skips_the_final_pause(self):
        result, prompts = self.scan(b"S", "crowded_stop")
        self.assertEqual(prompts, 1)
        self.assertNotIn(b"OLD Mail", result.out)
        self.assertTrue(result.out.endswith(MORE_PROMPT + b"\r" + b" " * 48 + b"\r"))


if __name__ == "__main__":
    unittest.main()

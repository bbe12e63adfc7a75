"""KVSCAN.EXE in DOSBox against the Linux kvscan on a call: the same host
tree and caller give the same bytes on the line, the same logs and exit
codes; the local screen is checked in text video memory."""

import os
import unittest

import door
import make_host
from harness.comparison import caller_site, run_linux, sample_host, screen_row, without_stamps
from harness.texts import MORE_PROMPT, SELECTION_PROMPT

MORE_ANSWERS = [(MORE_PROMPT, b"\r")] * 6
HOST_SCREEN = ["ECHO host screen, row 1", "ECHO host screen, row 2", "ECHO host screen, row 3",
               "ECHO host screen, row 4", "ECHO host screen, row 5"]


class BothBuilds(unittest.TestCase):
    """Each case runs one scenario on both builds."""

    def run_both(self, host, script, arguments=(), before=(),
                 change=None, machine="svga_s3", minutes=60, on_for=60, key=None):
        linux = caller_site(host, user_number=1, minutes=minutes, on_for=on_for)
        if change:
            change(linux)
        dos = linux.copy()
        self.addCleanup(linux.remove)
        self.addCleanup(dos.remove)
        linux_result = run_linux(linux, door.BATCH_SWITCHES + list(arguments), script, fed=key,
                                 timeout=90)
        dos_result = door.run_dos(dos, script, list(arguments), before=before, machine=machine)
        return (linux, linux_result), (dos, dos_result)

    def test_full_remote_scan(self):
        (linux, on_linux), (dos, on_dos) = self.run_both(
            sample_host(), [(SELECTION_PROMPT, b"A")] + MORE_ANSWERS, before=HOST_SCREEN)
        self.assertIn(b"MESSAGE BASE STATISTICS", on_linux.received)
        self.assertIn(MORE_PROMPT, on_linux.received)
        self.assertEqual(on_dos.received, on_linux.received)
        self.assertEqual((on_linux.exit_codes, on_dos.exit_codes), ([0], [0]))
        self.assertEqual(without_stamps(dos.read("d", "CALLER.LOG")),
                         without_stamps(linux.read("d", "CALLER.LOG")))
        # The normal end put back the top four rows that the host had shown.
        for row in range(1, 5):
            self.assertEqual(screen_row(on_dos.screen, row),
                             (f"host screen, row {row}", {0x07}))

    def test_long_mail_lists_paused_then_non_stop(self):
        # Mail for the caller in most of 200 conferences: the lists run over
        # the page, the first "More" is answered N and no other follows.
        host = make_host.generate(seed=11, entries=6000, conference_count=200, caller_count=4)
        (_, on_linux), (_, on_dos) = self.run_both(
            host, [(SELECTION_PROMPT, b"A"), (MORE_PROMPT, b"N")] + MORE_ANSWERS)
        self.assertEqual(on_linux.received.count(MORE_PROMPT), 1)
        self.assertIn(b"mail in conference: ", on_linux.received.split(MORE_PROMPT)[1])
        self.assertEqual(on_dos.received, on_linux.received)
        self.assertEqual((on_linux.exit_codes, on_dos.exit_codes), ([0], [0]))

    def test_error_end_on_a_missing_index(self):
        def lose_index(node):
            os.remove(os.path.join(node.c, "KV", "MSGS", "KVMSG01.IDX"))

        (linux, on_linux), (dos, on_dos) = self.run_both(
            sample_host(), [(SELECTION_PROMPT, b"A")] + MORE_ANSWERS, change=lose_index)
        self.assertEqual(on_dos.received, on_linux.received)
        self.assertEqual((on_linux.exit_codes, on_dos.exit_codes), ([0], [0]))
        # The local screen as the report left it, status rows included.
        for row in range(1, 26):
            with self.subTest(row=row):
                self.assertEqual(screen_row(on_dos.screen, row),
                                 screen_row(on_linux.screen, row))
        for log in (("d", "CALLER.LOG"), ("c", "KV", "DATA", "HEYSYSOP.LOG")):
            with self.subTest(log=log[-1]):
                self.assertIsNotNone(linux.read(*log))
                self.assertEqual(without_stamps(dos.read(*log)), without_stamps(linux.read(*log)))

    def test_hang_up_at_the_menu(self):
        # On a CGA the status rows are written in the display's retraces.
        for machine in ("svga_s3", "cga"):
            with self.subTest(machine=machine):
                self.check_hang_up_at_the_menu(machine)

    def check_hang_up_at_the_menu(self, machine):
        (_, on_linux), (_, on_dos) = self.run_both(sample_host(), [(SELECTION_PROMPT, None)],
                                                   machine=machine)
        self.assertTrue(on_linux.received.endswith(SELECTION_PROMPT))
        self.assertEqual(on_dos.received, on_linux.received)
        self.assertEqual((on_linux.exit_codes, on_dos.exit_codes), ([0], [0]))
        # Carrier loss ends at once: the status rows are still in video memory,
        # yellow on blue.
        for row in (1, 2, 3):
            text, attributes = screen_row(on_dos.screen, row)
            self.assertEqual(attributes, {0x1E}, row)
        shown = screen_row(on_dos.screen, 1)[0] + screen_row(on_dos.screen, 2)[0]
        self.assertIn(sample_host().callers[1].name, shown)


    def test_time_used_up_hangs_up(self):
        # A call whose time is up at the menu: the message, then the modem's
        # hang-up commands, and DTR dropped, on which the modem hangs up.
        (_, on_linux), (_, on_dos) = self.run_both(sample_host(), [], minutes=1, on_for=60)
        self.assertIn(b"YOU HAVE RUN OUT OF LOGON TIME!", on_linux.received)
        self.assertTrue(on_linux.received.endswith(b"\x01\x01\x01ATH\r"))
        self.assertEqual(on_dos.received, on_linux.received)
        self.assertEqual((on_linux.exit_codes, on_dos.exit_codes), ([0], [0]))

    def test_local_alt_f2_at_the_menu_ends_the_call(self):
        # The sysop's Alt-F2 (scan code 69h, no character) while the menu waits.
        (_, on_linux), (_, on_dos) = self.run_both(
            sample_host(), [], before=["E:\\KEYFEED.EXE 6900"], key=b"\0\x69")
        self.assertTrue(on_linux.received.endswith(SELECTION_PROMPT))
        self.assertEqual(on_dos.received, on_linux.received)
        self.assertEqual((on_linux.exit_codes, on_dos.exit_codes), ([0], [0]))


if __name__ == "__main__":
    unittest.main()

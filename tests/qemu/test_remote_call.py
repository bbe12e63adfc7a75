"""A caller on COM1 of FreeDOS under QEMU against the Linux build: the
same bytes on the line and at the console, exit codes, screens and logs."""

import os
import unittest

import door
from both_pcs import BothPcs, Case

ARGUMENTS = ("/LOG=" + door.CALLER_LOG,)
MORE_ANSWERS = [(door.MORE_PROMPT, b"\r")] * 6


class RemoteCall(BothPcs):
    def test_full_scan_with_more(self):
        on_linux, _ = self.run_case(
            door.sample_host(), Case(ARGUMENTS, [(door.MENU_PROMPT, b"A")] + MORE_ANSWERS))
        self.assertIn(door.MORE_PROMPT, on_linux.received)
        self.assertIn(b"MESSAGE BASE STATISTICS", on_linux.received)
        self.assertEqual(on_linux.exit_codes, [0])

    def test_queued_and_skip_at_the_menu(self):
        for choice in (b"Q", b"S"):
            with self.subTest(choice=choice):
                on_linux, _ = self.run_case(
                    door.sample_host(), Case(ARGUMENTS, [(door.MENU_PROMPT, choice)] + MORE_ANSWERS))
                self.assertEqual(on_linux.exit_codes, [0])

    def test_error_end_on_a_missing_index(self):
        def lose_index(node):
            os.remove(os.path.join(node.tree, "KV", "MSGS", "KVMSG01.IDX"))

        on_linux, linux = self.run_case(
            door.sample_host(), Case(ARGUMENTS, [(door.MENU_PROMPT, b"A")] + MORE_ANSWERS),
            change=lose_index)
        self.assertEqual(on_linux.exit_codes, [0])
        self.assertIsNotNone(linux.read("c", "KV", "DATA", "HEYSYSOP.LOG"))


if __name__ == "__main__":
    unittest.main()

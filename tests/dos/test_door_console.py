"""KVSCAN.EXE in DOSBox against the Linux kvscan at the console: the final
screen of a local run in text video memory equals the Linux cell model, and
a local door file that cannot be created ends with exit code 1."""

import os
import unittest

import door
from harness.comparison import caller_site, run_linux, sample_host, screen_row


class ExitCodes(unittest.TestCase):
    def test_local_door_file_not_created_ends_with_1(self):
        host = sample_host()
        linux = caller_site(host, user_number=1)
        self.addCleanup(linux.remove)
        os.remove(os.path.join(linux.work, "KVDOORS.DAT"))
        os.makedirs(os.path.join(linux.work, "KVDOORS.DAT"))
        dos = linux.copy()
        self.addCleanup(dos.remove)
        arguments = ["/L", "/NOLOG"]
        on_linux = run_linux(linux, door.BATCH_SWITCHES + arguments, variables={"QJ": "ZAP"})
        on_dos = door.run_dos(dos, [], arguments, before=["SET QJ=ZAP"], answer=False)
        self.assertEqual((on_linux.exit_codes, on_dos.exit_codes), ([1], [1]))


class LocalMode(unittest.TestCase):
    def test_final_screen_equals_the_linux_cell_model(self):
        # VGA, a CGA (writes in the retraces) and a monochrome adapter (B000h).
        for machine in ("svga_s3", "cga", "hercules"):
            with self.subTest(machine=machine):
                self.check_final_screen(machine)

    def check_final_screen(self, machine):
        linux = caller_site(sample_host(), user_number=0)
        self.addCleanup(linux.remove)
        os.remove(os.path.join(linux.work, "KVDOORS.DAT"))  # local mode writes its own
        dos = linux.copy()
        self.addCleanup(dos.remove)
        arguments = ["/L", "/POS=0", "/FORCE", "/NOLOG"]
        on_linux = run_linux(linux, door.BATCH_SWITCHES + arguments, variables={"QJ": "ZAP"},
                             fed=b" ")
        on_dos = door.run_dos(dos, [], arguments, before=["SET QJ=ZAP", "E:\\KEYFEED.EXE"],
                              answer=False, machine=machine)
        self.assertEqual((on_linux.exit_codes, on_dos.exit_codes), ([0], [0]))
        self.assertEqual(len(on_linux.screen), 4000)
        shown = [screen_row(on_linux.screen, row)[0] for row in range(1, 26)]
        self.assertIn("MESSAGE BASE STATISTICS", "\n".join(shown))
        for row in range(1, 26):
            with self.subTest(row=row):
                self.assertEqual(screen_row(on_dos.screen, row),
                                 screen_row(on_linux.screen, row))
        self.assertEqual(on_dos.screen, on_linux.screen)


if __name__ == "__main__":
    unittest.main()

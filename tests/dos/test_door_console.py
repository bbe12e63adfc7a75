"""KVSCAN.EXE in DOSBox against the Linux kvscan at the console: the final
screen of a local run in text video memory equals the Linux cell model, and
a local door file that cannot be created ends with exit code 1."""

import os
import unittest

import door


class ExitCodes(unittest.TestCase):
    def test_local_door_file_not_created_ends_with_1(self):
        host = door.sample_host()
        linux = door.Node.for_caller(host, user_number=1)
        self.addCleanup(linux.remove)
        os.remove(os.path.join(linux.node, "KVDOORS.DAT"))
        os.makedirs(os.path.join(linux.node, "KVDOORS.DAT"))
        dos = linux.copy()
        self.addCleanup(dos.remove)
        arguments = ["/L", "/NOLOG"]
        on_linux = door.run_linux(linux, [], arguments, variables={"QJ": "ZAP"}, line=False)
        on_dos = door.run_dos(dos, [], arguments, before=["SET QJ=ZAP"], answer=False)
        self.assertEqual((on_linux.exit_code, on_dos.exit_code), (1, 1))


class LocalMode(unittest.TestCase):
    def test_final_screen_equals_the_linux_cell_model(self):
        # VGA, a CGA (writes in the retraces) and a monochrome adapter (B000h).
        for machine in ("svga_s3", "cga", "hercules"):
            with self.subTest(machine=machine):
                self.check_final_screen(machine)

    def check_final_screen(self, machine):
        linux = door.Node.for_caller(door.sample_host(), user_number=0)
        self.addCleanup(linux.remove)
        os.remove(os.path.join(linux.node, "KVDOORS.DAT"))  # local mode writes its own
        dos = linux.copy()
        self.addCleanup(dos.remove)
        arguments = ["/L", "/POS=0", "/FORCE", "/NOLOG"]
        on_linux = door.run_linux(linux, [], arguments, variables={"QJ": "ZAP"}, line=False,
                                  key=b" ")
        on_dos = door.run_dos(dos, [], arguments, before=["SET QJ=ZAP", "E:\\KEYFEED.EXE"],
                              answer=False, machine=machine)
        self.assertEqual((on_linux.exit_code, on_dos.exit_code), (0, 0))
        self.assertEqual(len(on_linux.screen), 4000)
        shown = [door.screen_row(on_linux.screen, row)[0] for row in range(1, 26)]
        self.assertIn("MESSAGE BASE STATISTICS", "\n".join(shown))
        for row in range(1, 26):
            with self.subTest(row=row):
                self.assertEqual(door.screen_row(on_dos.screen, row),
                                 door.screen_row(on_linux.screen, row))
        self.assertEqual(on_dos.screen, on_linux.screen)


if __name__ == "__main__":
    unittest.main()

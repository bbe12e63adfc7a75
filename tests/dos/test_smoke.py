"""The DOS platform's services, seen from a small DOS program in DOSBox."""

import datetime
import os
import shutil
import tempfile
import unittest

import dosbox
from harness.smoke import SmokeReport, header_strings, make_name_tree

class PlatformServices(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.drive = tempfile.mkdtemp(prefix="kvscan-smoke-")
        for program in ("SMOKE", "SCRDUMP"):
            shutil.copy(dosbox.dos_program(program), cls.drive)
        make_name_tree(cls.drive)
        session = dosbox.DosBox({"C": cls.drive})
        cls.output = session.run(["CLS", "SET KVTEST=two words", "SMOKE.EXE /A b"] +
                                 dosbox.exit_code_lines("EXIT.TXT") +
                                 ["SCRDUMP.EXE C:\\SCREEN.BIN"])
        with open(os.path.join(cls.drive, "SCREEN.BIN"), "rb") as handle:
            cls.screen = handle.read()
        smoke = SmokeReport(os.path.join(cls.drive, "SMOKE.TXT"))
        cls.report = smoke.values
        cls.environment = smoke.environment
        cls.names_differing = smoke.names_differing
        cls.length_cases = smoke.length_cases

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.drive, ignore_errors=True)

    def test_exit_code_reaches_the_batch(self):
        self.assertEqual(dosbox.read_exit_code(self.drive), 3)

    def test_environment_in_order_and_command_tail(self):
        self.assertIn("PATH=Z:\\", self.environment)
        self.assertEqual(self.environment[-1], "KVTEST=two words")
        self.assertEqual(self.report["tail"], "[ /A b]")

    def test_memory_blocks_and_far_memory(self):
        expected = {"allocate": "0", "far": "xxy", "release": "0", "too_much": "8",
                    "largest_nonzero": "1"}
        for name, value in expected.items():
            with self.subTest(name=name):
                self.assertEqual(self.report[name], value)

    def test_files(self):
        expected = {"open_missing": "2", "create": "0", "seek": "0", "position": "6",
                    "read": "6789", "close": "0", "close_again": "6", "find": "0",
                    "directory": "0", "drive": "2",
                    "stamp_year": str(datetime.date.today().year)}
        for name, value in expected.items():
            with self.subTest(name=name):
                self.assertEqual(self.report[name], value)
        with open(os.path.join(self.drive, "DATA.BIN"), "rb") as handle:
            self.assertEqual(handle.read(), b"0123456789")

    def test_waits_add_up_to_real_time(self):
        # 100 waits of 7 ms, measured by the DOS clock and the millisecond clock;
        # an emulator on a loaded machine may overrun each wait a little.
        self.assertTrue(60 <= int(self.report["waited_hundredths"]) <= 95, self.report)
        self.assertTrue(690 <= int(self.report["clock_milliseconds"]) <= 900, self.report)

    def test_runtime_division(self):
        self.assertEqual(int(self.report["divide"]), (0x123456789ABC // 1000) % 2**32)
        self.assertEqual(int(self.report["remainder"]), 0x123456789ABC % 1000)
        self.assertEqual(int(self.report["signed_divide"]), 1000000000)
        self.assertEqual(int(self.report["signed_remainder"]), 7)

    def test_interrupt_entry_calls_the_service(self):
        self.assertEqual(self.report["vector_set"], "1")
        self.assertEqual(self.report["vector_restored"], "1")
        self.assertEqual(self.report["break_handled"], "1")
        self.assertEqual(self.report["critical_error_handled"], "1")
        self.assertEqual(self.report["service_slot"], "3")
        # 330 ms of the 18.2 Hz tick.
        self.assertTrue(4 <= int(self.report["service_calls"]) <= 8, self.report)

    def test_screen_console_cells_and_kit(self):
        self.assertEqual(len(self.screen), 4000)
        row = lambda number: self.screen[(number - 1) * 160:number * 160]
        # The console's line, saved and put back by the kit over the '#' cells.
        self.assertEqual(row(1)[0:20:2], b"smoke done")
        self.assertEqual(row(1)[1], 0x07)
        self.assertEqual(row(2), b"#\x1e" * 80)
        self.assertEqual(row(25)[-2:], b"Z\x4f")
        self.assertEqual((self.report["cursor_column"], self.report["cursor_row"]), ("1", "2"))
        self.assertEqual((self.report["char_at"], self.report["char_at_row2"]), ("115", "35"))
        self.assertEqual(self.report["video_mode"], "3")

    def test_names_as_dos_cuts_and_refuses_them(self):
        # The table that the Linux build's file test checks too.
        self.assertEqual(self.names_differing, [])
        self.assertGreaterEqual(int(self.report["names_checked"]), 20)
        self.assertEqual(self.report["create_long"], "0")
        self.assertTrue(os.path.exists(os.path.join(self.drive, "NEWLONGF.TEX")))

    def test_names_the_table_refuses_for_length_are_refused(self):
        # DOSBox keeps to a shorter limit than the table's (FreeDOS's, which
        # tests/qemu/test_names.py checks case by case).
        self.assertEqual(len(self.length_cases), len(header_strings("LengthCases")))
        for error, _, expected_error, _, name in self.length_cases:
            if expected_error:
                self.assertNotEqual(error, 0, name)

    def test_version(self):
        self.assertGreaterEqual(int(self.report["version"]), 3)


if __name__ == "__main__":
    unittest.main()

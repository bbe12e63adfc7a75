"""The caller's port on FreeDOS under QEMU against the Linux build: a call
on COM2 (IRQ 3), a COM2 without UART, and a COM1 whose FIFOs a program
left on, which the door refuses at the open as it refuses a port that does
not answer (code 8)."""

import unittest

from both_pcs import REMOTE_ARGUMENTS, SCAN_ALL, BothPcs, Case
from harness.comparison import sample_host



class Ports(BothPcs):
    def test_ports(self):
        outcomes = self.run_cases({
            "call on COM2": (sample_host(), Case(REMOTE_ARGUMENTS, SCAN_ALL, port=2),
                             {"com_port": 2}),
            "no UART at COM2": (sample_host(),
                                Case(REMOTE_ARGUMENTS, port=2, uarts=1,
                                     variables={"KVSCAN_COM2": "none"}), {"com_port": 2}),
            "FIFOs left on": (sample_host(),
                              Case(REMOTE_ARGUMENTS, before=["A:\\FIFOON.EXE 1"],
                                   variables={"KVSCAN_COM1": "none"}), {}),
        })
        on_linux = {name: outcome for name, (outcome, _) in outcomes.items()}
        self.assertIn(b"MESSAGE BASE STATISTICS", on_linux["call on COM2"].received)
        for name, port in (("no UART at COM2", b"2"), ("FIFOs left on", b"1")):
            with self.subTest(name):
                self.assertIn(b"Port open error: 8\r\nPortnumber is " + port,
                              on_linux[name].console)
                self.assertEqual(on_linux[name].exit_codes, [0])


if __name__ == "__main__":
    unittest.main()

"""The caller's line on FreeDOS under QEMU against the Linux build: the
time limit, XOFF, the sysop's Alt-F2, NUL and LF from the caller. QEMU's
socket serial keeps carrier, DSR and CTS up and ignores DTR, so the
carrier cases stay with the DOSBox tests."""

import socket
import time
import unittest

from both_pcs import ALT_F2, MORE_ANSWERS, REMOTE_ARGUMENTS, BothPcs, Case
from harness.caller import answer_call
from harness.comparison import sample_host
from harness.texts import SELECTION_PROMPT, XOFF, XON

SETTLE, HOLD = 1.0, 1.5  # seconds: bytes under way at the XOFF, then none


def receive_until(connection, received, text, timeout=30):
    deadline = time.monotonic() + timeout
    while text not in received:
        if time.monotonic() > deadline:
            raise AssertionError(f"the caller never received {text!r}: {bytes(received)!r}")
        try:
            received += connection.recv(4096)
        except socket.timeout:  # the PC still boots
            pass


def receive_for(connection, received, seconds):
    deadline = time.monotonic() + seconds
    while (left := deadline - time.monotonic()) > 0:
        connection.settimeout(left)
        try:
            data = connection.recv(4096)
        except socket.timeout:
            break
        if not data:
            break
        received += data
    connection.settimeout(2)


def scan_held_by_xoff(connection):
    """Chooses A and XOFF at once: after the bytes under way, nothing comes
    until XON, then the rest of the scan."""
    received = bytearray()
    receive_until(connection, received, SELECTION_PROMPT)
    connection.sendall(b"A")
    connection.sendall(XOFF)
    receive_for(connection, received, SETTLE)
    held = len(received)
    receive_for(connection, received, HOLD)
    if len(received) != held:
        raise AssertionError(f"output went on after XOFF: {bytes(received[held:])!r}")
    connection.sendall(XON)
    return bytes(received) + answer_call(connection, MORE_ANSWERS)


class Line(BothPcs):
    def test_line_controls(self):
        outcomes = self.run_cases({
            "time up": (sample_host(), Case(REMOTE_ARGUMENTS, []),
                        {"minutes": 1, "on_for": 75}),
            "XOFF holds output": (sample_host(), Case(REMOTE_ARGUMENTS, scan_held_by_xoff),
                                  {}),
            "Alt-F2 at the menu": (sample_host(), Case(
                REMOTE_ARGUMENTS, [], keys=[(SELECTION_PROMPT, ALT_F2)]), {}),
            "NUL and LF at the menu": (sample_host(), Case(
                REMOTE_ARGUMENTS, [(SELECTION_PROMPT, b"\0\nA")] + MORE_ANSWERS), {}),
        })
        on_linux = {name: outcome for name, (outcome, _) in outcomes.items()}
        self.assertIn(b"YOU HAVE RUN OUT OF LOGON TIME!", on_linux["time up"].received)
        self.assertTrue(on_linux["time up"].received.endswith(b"\x01\x01\x01ATH\r"))
        self.assertIn(b"MESSAGE BASE STATISTICS", on_linux["XOFF holds output"].received)
        self.assertTrue(on_linux["Alt-F2 at the menu"].received.endswith(SELECTION_PROMPT))
        self.assertIn(b"MESSAGE BASE STATISTICS", on_linux["NUL and LF at the menu"].received)
        for name, outcome in on_linux.items():
            with self.subTest(name):
                self.assertEqual(outcome.exit_codes, [0])


if __name__ == "__main__":
    unittest.main()

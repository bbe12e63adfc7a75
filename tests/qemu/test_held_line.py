"""XON and XOFF pulses from a caller of FreeDOS under QEMU, the PC's own
clock running: pulses that let one character through half a second apart
hold each character, so the call ends at its time limit while the door
writes; pulses a tenth of a second apart only pace the door, whose page
then comes whole, and the time limit ends the call at the page's More
prompt. Once the door's ending message starts, the caller lets the rest
through at once."""

import time
import unittest

import machine
from both_pcs import REMOTE_ARGUMENTS, Case
from door_runs import in_parallel, run_qemu
from harness.comparison import caller_site, sample_host
from harness.texts import MORE_PROMPT, SELECTION_PROMPT, XOFF, XON
from test_line import receive_for, receive_until

OUT_OF_TIME = b"\r\nYOU HAVE RUN OUT OF LOGON TIME!\r\n"
MINUTE = 60


class Pulsing:
    """The caller: A and XOFF at the menu, then XON and XOFF every
    `period` seconds until the ending message begins or `until` (a
    time.monotonic, or "time up": five seconds past the call's time) has
    passed; then XON, and whatever comes until the PC hangs up.
    `answered` and `ending` are when the menu was answered and when the
    pulses stopped."""

    def __init__(self, period, until=None):
        self.period, self.until = period, until
        self.answered = self.ending = None

    def __call__(self, connection):
        received = bytearray()
        receive_until(connection, received, SELECTION_PROMPT, timeout=60)
        connection.sendall(b"A" + XOFF)
        self.answered = time.monotonic()
        while OUT_OF_TIME[:6] not in received[-200:]:
            if self.until and time.monotonic() > self.until:
                break
            if time.monotonic() - self.answered > 2 * MINUTE:
                raise AssertionError(f"the call went on: {bytes(received[-200:])!r}")
            receive_for(connection, received, self.period)
            connection.sendall(XON + XOFF)
        self.ending = time.monotonic()
        connection.sendall(XON)
        try:
            receive_for(connection, received, 40)
        except OSError:  # the PC has gone
            pass
        connection.close()
        return bytes(received)


class HeldLine(unittest.TestCase):
    def setUp(self):
        reason = machine.missing()
        if reason:
            self.skipTest(reason)

    def call(self, on_for, caller):
        """The door on QEMU for a caller with MINUTE - on_for seconds of
        the call left; the outcome and when the call's time ran out."""
        node = caller_site(sample_host(), user_number=1, minutes=1, on_for=on_for)
        self.addCleanup(node.remove)
        time_up = time.monotonic() + MINUTE - on_for
        if caller.until == "time up":
            caller.until = time_up + 5
        return run_qemu(node, Case(REMOTE_ARGUMENTS, caller, timeout=240)), time_up

    def test_pulses_that_hold_or_pace_the_door(self):
        held, paced = Pulsing(0.5), Pulsing(0.1, until="time up")
        (on_held, held_up), (on_paced, paced_up) = in_parallel(lambda: self.call(40, held),
                                                               lambda: self.call(40, paced))
        for outcome in (on_held, on_paced):
            self.assertEqual(outcome.exit_codes, [0])
            self.assertIn(OUT_OF_TIME, outcome.console)
        with self.subTest("held"):
            # At the limit by the PC's clock, which starts a second apart
            # and falls behind on a busy machine (without the held rule the
            # pulses run on for two minutes).
            self.assertNotIn(MORE_PROMPT, on_held.received)
            self.assertGreater(held.ending, held_up - 2)
            self.assertLess(held.ending, held_up + 10)
        with self.subTest("paced"):
            # Paced until five seconds past the time limit: the page comes
            # whole, and the time limit ends the call at its More prompt.
            self.assertLess(paced.answered, paced_up - 2, "the PC started too slowly for the case")
            self.assertIn(MORE_PROMPT + OUT_OF_TIME, on_paced.received)


if __name__ == "__main__":
    unittest.main()

"""A caller who sends one XOFF and stays connected: at the menu, or with a
scan's output on its way. The held door still keeps the call's limits:
the time limit, and a hold as long as the inactivity limit, end the call
with the key wait's message on the local screen and the line dropped.
The clock runs a hundred times fast."""

import time
import unittest

from kvscenario import SELECTION_PROMPT, Caller as HostCaller, Conference, Host, Message, Site
from harness.node import Node
from harness.texts import XOFF
from remote_caller import START_OF_DAY, TEN_O_CLOCK, door_file

SYSOP = "Sysop"
OUT_OF_TIME = b"\r\nYOU HAVE RUN OUT OF LOGON TIME!\r\n"
LOGGED_OFF = (b"\r\n\r\nYou are being logged off! \r\nYou have not pressed a key for 3 minutes!"
              b"\r\n\r\n")
FAST = START_OF_DAY + " x100"


def mail_host():
    return Host([Conference(0, False, [Message(1, to=SYSOP), Message(2)], last_read=[0])
                 for _ in range(40)], [HostCaller(SYSOP)])


class HeldLine(unittest.TestCase):
    # (what the caller does, minutes allowed, the message, the simulated
    # second of the run at which the limit falls)
    CASES = [
        ("XOFF at the menu", XOFF, 2, OUT_OF_TIME, 120),
        # The menu's warning waits behind the hold from its 121st second.
        ("XOFF at the menu", XOFF, 60, LOGGED_OFF, 121 + 180),
        ("XOFF, then A", XOFF + b"A", 2, OUT_OF_TIME, 120),
        ("XOFF, then A", XOFF + b"A", 60, LOGGED_OFF, 180),
    ]
    # Simulated seconds after the limit: a second to tell a hold from a slow
    # line, one for the message, the hang-up's six, the close's one, and the
    # start of a sanitizer build under faketime.
    LATER = 9 + 100

    def test_the_held_call_ends_at_its_limits_and_drops_the_line(self):
        for what, keys, minutes, message, limit in self.CASES:
            with self.subTest(what=what, minutes=minutes):
                site = Site(mail_host())
                door_file(site, minutes=minutes, time_on=TEN_O_CLOCK)
                before = site.tree_hashes()
                started = time.monotonic()
                door = Node(site, listen=True, faketime=FAST)
                self.addCleanup(door.process.kill)
                caller = door.dial()
                caller.read_until(SELECTION_PROMPT)
                caller.send(keys)
                held_at = len(caller.received)
                received = caller.read_to_end(timeout=(limit + self.LATER) / 100 + 5)
                self.assertEqual(door.finish(), 0)
                simulated = (time.monotonic() - started) * 100
                self.assertGreaterEqual(simulated, limit)
                self.assertLessEqual(simulated, limit + self.LATER)
                console = bytes(door.console)
                self.assertTrue(console.endswith(message), console[-200:])
                self.assertNotIn(message, received[held_at:])
                self.assertEqual(site.tree_hashes(), before)


if __name__ == "__main__":
    unittest.main()

"""A caller who sends one XOFF and stays connected, at the menu or with a
scan's output on its way, or who lets the output through one character
at a time with XON and XOFF pulses. The held door still keeps the call's
limits: the time limit, and held waits adding up to the inactivity limit,
end the call with the key wait's message on the local screen and the
line dropped. A character that waits more than a quarter of a second is
held; pulses closer together only pace the door, which is never cut off
for them. The clock runs ten or a hundred times fast where the case
allows it."""

import threading
import time
import unittest

from kvscenario import SELECTION_PROMPT, Caller as HostCaller, Conference, Host, Message, Site
from harness.node import Node
from harness.texts import MORE_PROMPT, XOFF, XON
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


class Pulses(threading.Thread):
    """XON and XOFF together every `seconds` (real time), one character
    through each time, until `stop` is set or the door has gone."""

    def __init__(self, caller, seconds):
        super().__init__(daemon=True)
        self.caller, self.seconds = caller, seconds
        self.stop = threading.Event()
        self.start()

    def run(self):
        while not self.stop.wait(self.seconds):
            try:
                self.caller.send(XON + XOFF)
            except OSError:  # the door has hung up
                return


class PulsedLine(unittest.TestCase):
    # (minutes allowed, seconds already used at 10:00, clock speed, the
    # message, the simulated second of the run at which the limit falls).
    # A pulse every half second of simulated time.
    HELD = [
        (1, 40, 10, OUT_OF_TIME, 20),
        (60, 0, 100, LOGGED_OFF, 180),
    ]
    # Simulated seconds after the limit: the hang-up's six, a quarter of a
    # second for the held line, and the start of a sanitizer build under
    # faketime.
    LATER = 6 + 1 + 100

    def call(self, minutes, time_on, faketime=None):
        site = Site(mail_host())
        door_file(site, minutes=minutes, time_on=time_on)
        door = Node(site, listen=True, faketime=faketime)
        self.addCleanup(door.process.kill)
        caller = door.dial()
        caller.read_until(SELECTION_PROMPT)
        caller.send(b"A" + XOFF)
        return site, door, caller

    def test_pulses_that_hold_each_character_meet_the_limits(self):
        for minutes, used, speed, message, limit in self.HELD:
            with self.subTest(minutes=minutes):
                site, door, caller = self.call(minutes, TEN_O_CLOCK - used,
                                               START_OF_DAY + " x%d" % speed)
                before = site.tree_hashes()
                pulses = Pulses(caller, 0.5 / speed)
                self.addCleanup(pulses.stop.set)
                self.assertEqual(door.finish(timeout=(limit + self.LATER) / speed + 5), 0)
                simulated = (door.ended - door.started) * speed
                self.assertGreaterEqual(simulated, limit)
                self.assertLessEqual(simulated, limit + self.LATER)
                console = bytes(door.console)
                self.assertTrue(console.endswith(message), console[-200:])
                self.assertEqual(site.tree_hashes(), before)

    def test_the_hang_up_does_not_wait_the_pulses_out(self):
        # Twenty seconds of the call left, faketime x10, a pulse every 0.9
        # simulated seconds. The message shows locally at the limit; what
        # the pulses keep back of it and of the modem commands goes with the
        # line after the hang-up's six seconds, instead of one a pulse.
        speed = 10
        _, door, caller = self.call(1, TEN_O_CLOCK - 40, START_OF_DAY + " x%d" % speed)
        pulses = Pulses(caller, 0.9 / speed)
        self.addCleanup(pulses.stop.set)
        deadline = time.monotonic() + 30
        while OUT_OF_TIME not in bytes(door.console) and time.monotonic() < deadline:
            time.sleep(0.01)
        shown = time.monotonic()
        self.assertEqual(door.finish(timeout=30), 0)
        self.assertTrue(bytes(door.console).endswith(OUT_OF_TIME))
        # The hang-up's six seconds, a quarter of a second for the held
        # line, and a sanitizer build's slowness.
        self.assertLessEqual((door.ended - shown) * speed, 6 + 14)

    def test_pulses_that_only_pace_the_door_never_cut_the_call_off(self):
        # Four seconds of the call left at the menu, real time; six seconds
        # of a character every tenth of a second, then XON: the whole page
        # comes, and the out-of-time message only at its More prompt.
        now = time.localtime()
        _, door, caller = self.call(1, now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec - 56)
        answered = len(caller.received)
        pulses = Pulses(caller, 0.1)
        time.sleep(6)
        pulses.stop.set()
        pulses.join()
        caller.send(XON)
        received = caller.read_to_end(timeout=30)[answered:]
        self.assertEqual(door.finish(), 0)
        self.assertIn(MORE_PROMPT + OUT_OF_TIME, received)


if __name__ == "__main__":
    unittest.main()

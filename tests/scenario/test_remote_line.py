"""A caller on a line: a whole scan as the caller sees it on a listening
socket (plain and telnet) and on a pty joined by socat, flow control from the
caller, a caller who hangs up, the two time-outs with the modem hang-up, an
inherited line kept for the host, and a port with nothing attached."""

import os
import shutil
import socket
import subprocess
import tempfile
import time
import unittest

from kvscenario import (MORE_PROMPT, SELECTION_PROMPT, Caller as HostCaller, Conference, Host,
                        Message, Site, Tally, assert_report, golden)
from harness.caller import Caller
from harness.node import Node
from harness.texts import XOFF, XON, scan_all
from remote_caller import HANG_UP, START_OF_DAY, TEN_O_CLOCK, door_file, telnet_data

SYSOP = "Sysop"
LOGGED_OFF = (b"\r\n\r\nYou are being logged off! \r\nYou have not pressed a key for 3 minutes!"
              b"\r\n\r\n")
OUT_OF_TIME = b"\r\nYOU HAVE RUN OUT OF LOGON TIME!\r\n"
FAST = START_OF_DAY + " x100"


def mail_host(conferences=40):
    """New mail to the caller in every conference: a list of a few lines."""
    return Host([Conference(0, False, [Message(1, to=SYSOP), Message(2)], last_read=[0])
                 for _ in range(conferences)], [HostCaller(SYSOP)])


def expected_remote(test, host, name):
    """The reviewed transcript of the caller's scan, checked against the
    counts of the tree."""
    expected = golden(name)
    assert_report(test, expected, Tally(host, 0, SYSOP, 100, "A"), head=b"")
    return expected


def scan_dialogue(expected, enter=b" "):
    return scan_all(expected.count(MORE_PROMPT), enter)


class WholeScan(unittest.TestCase):
    def scan_over_listen(self, option="", enter=b" "):
        host = mail_host(255)
        site = Site(host)
        door_file(site)
        before = site.tree_hashes()
        door = Node(site, listen=True, telnet=option == ",telnet")
        caller = door.dial()
        expected = expected_remote(self, host, "remote_255")
        self.assertGreaterEqual(expected.count(MORE_PROMPT), 2)
        caller.answer(scan_dialogue(expected, enter))
        received = caller.read_to_end()
        self.assertEqual(door.finish(), 0)
        self.assertEqual(site.tree_hashes(), before)
        return expected, received, door

    def test_plain_line_gets_the_scan_byte_for_byte_and_the_console_shows_it_too(self):
        expected, received, door = self.scan_over_listen()
        self.assertEqual(received, expected)
        self.assertEqual(bytes(door.console), expected)

    def test_telnet_line_gets_the_same_scan_under_the_negotiation(self):
        # Return in the telnet form, CR NUL, answers the "More" prompts.
        expected, received, door = self.scan_over_listen(",telnet", enter=b"\r\x00")
        self.assertTrue(received.startswith(b"\xff"))  # the door offers its options first
        self.assertEqual(telnet_data(received), expected)
        self.assertEqual(bytes(door.console), expected)

    def test_pty_joined_by_socat_carries_the_scan(self):
        host = mail_host(3)
        site = Site(host)
        door_file(site)
        links = tempfile.mkdtemp(prefix="kvscan-pty-")
        self.addCleanup(shutil.rmtree, links, True)
        door_end, caller_end = os.path.join(links, "door"), os.path.join(links, "caller")
        joiner = subprocess.Popen(["socat", "pty,raw,echo=0,link=" + door_end,
                                   "pty,raw,echo=0,link=" + caller_end])
        self.addCleanup(joiner.wait)
        self.addCleanup(joiner.kill)
        deadline = time.monotonic() + 10
        while not (os.path.exists(door_end) and os.path.exists(caller_end)):
            self.assertLess(time.monotonic(), deadline, "socat made no pty pair")
            time.sleep(0.02)
        caller = Caller(os.open(caller_end, os.O_RDWR | os.O_NOCTTY))
        self.addCleanup(caller.close)
        door = Node(site, line="tty:" + door_end)
        expected = expected_remote(self, host, "remote_3")
        caller.answer(scan_dialogue(expected))
        self.assertEqual(door.finish(), 0)
        caller.read_for(0.3)
        self.assertEqual(bytes(caller.received), expected)


class CallerControl(unittest.TestCase):
    def start(self, host, faketime=None, env=None, **door):
        site = Site(host)
        door_file(site, **door)
        running = Node(site, listen=True, faketime=faketime, env=env)
        return site, running, running.dial()

    def test_xoff_holds_the_output_and_xon_releases_it(self):
        host = mail_host(255)
        _, door, caller = self.start(host)
        expected = expected_remote(self, host, "remote_255_nonstop")
        caller.answer([(SELECTION_PROMPT, b"A")])
        caller.read_until(b"MESSAGE BASE STATISTICS")
        caller.send(XOFF)
        caller.read_for(1.0)  # what was already on its way
        held_at = len(caller.received)
        self.assertEqual(caller.read_for(0.5), b"")
        self.assertIsNone(door.process.poll())
        caller.send(XON)
        caller.answer([(MORE_PROMPT, b"N")])
        received = caller.read_to_end()
        self.assertLess(held_at, len(expected))
        self.assertEqual(door.finish(), 0)
        self.assertEqual(received, expected)

    def test_caller_hanging_up_mid_output_ends_the_run(self):
        host = mail_host(255)
        _, door, caller = self.start(host)
        caller.answer([(SELECTION_PROMPT, b"A")])
        caller.read_until(b"Searching Conference #")
        caller.close()
        self.assertEqual(door.finish(timeout=10), 0)
        self.assertTrue(door.console.endswith(b"\r\n"))
        self.assertNotIn(b"Use Option", bytes(door.console))

    def hang_up_case(self, message, **door):
        host = mail_host(1)
        dump = os.path.join(tempfile.mkdtemp(prefix="kvscan-dump-"), "screen.bin")
        self.addCleanup(shutil.rmtree, os.path.dirname(dump), True)
        _, running, caller = self.start(host, faketime=FAST, env={"KVSCAN_SCREEN_DUMP": dump},
                                        time_on=TEN_O_CLOCK, **door)
        caller.read_until(SELECTION_PROMPT)
        received = caller.read_to_end(timeout=60)
        self.assertEqual(running.finish(), 0)
        self.assertTrue(received.endswith(message + HANG_UP), received[-200:])
        self.assertTrue(bytes(running.console).endswith(message))
        self.assertNotIn(b"ATH", bytes(running.console))
        # After a hang-up the status rows stay on the local screen.
        with open(dump, "rb") as f:
            cells = f.read()
        self.assertIn(SYSOP.encode(), cells[0:320:2])
        return received

    def test_no_key_for_three_minutes_logs_the_caller_off_and_hangs_up(self):
        received = self.hang_up_case(LOGGED_OFF)
        self.assertIn(b"\x07\x07\x07\r\nYou have another minute to execute a\r\n", received)

    def test_time_used_up_hangs_up(self):
        self.hang_up_case(OUT_OF_TIME, minutes=1)


class LineEnds(unittest.TestCase):
    def test_inherited_line_stays_connected_for_the_host_after_the_normal_end(self):
        host = mail_host(1)
        site = Site(host)
        door_file(site)
        far, near = socket.socketpair()
        door = Node(site, line="fd:%d" % near.fileno(), pass_fds=[near.fileno()])
        caller = Caller(far.fileno())
        caller.answer([(SELECTION_PROMPT, b"S")])
        self.assertEqual(door.finish(), 0)
        caller.read_for(0.3)
        self.assertTrue(caller.received.endswith(b"S\r\n\r\n"))
        self.assertFalse(caller.closed)
        near.sendall(b"back at the host")
        self.assertEqual(caller.read_for(0.3), b"back at the host")
        far.close()
        near.close()

    def test_standard_streams_carry_the_scan_until_input_ends(self):
        host = mail_host(3)
        site = Site(host)
        door_file(site)
        environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "KVSCAN_DRIVE_C": site.c,
                       "KVSCAN_COM1": "stdio"}
        # A session of its own: no controlling terminal, so no local console.
        door = subprocess.Popen([os.environ["KVSCAN_BIN"], "/NOLOG"], cwd=site.work,
                                env=environment, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                start_new_session=True)
        caller = Caller(door.stdout.fileno(), door.stdin.fileno())
        expected = expected_remote(self, host, "remote_3")
        caller.answer(scan_dialogue(expected))
        self.assertEqual(caller.read_to_end(), expected)
        self.assertEqual(door.wait(30), 0)
        door.stdin.close()
        door.stdout.close()

    def test_nothing_attached_gives_the_four_line_report(self):
        site = Site(mail_host(1))
        door_file(site)
        for line in ("none", "tty:/nonexistent/ttyS0"):
            with self.subTest(line=line):
                door = Node(site, line=line)
                self.assertEqual(door.finish(), 0)
                self.assertTrue(bytes(door.console).endswith(
                    b"Port failed the open - 001\r\nPort open error: 8\r\n"
                    b"Portnumber is 1\r\nAborting program...\r\n"), bytes(door.console))


if __name__ == "__main__":
    unittest.main()

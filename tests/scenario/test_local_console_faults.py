"""The local console when the host's end of it misbehaves. A screen on a
non-blocking output that is full (EAGAIN) waits until the output takes
its bytes and loses none. A keyboard whose reads fail (EIO: a pty master
whose other side has gone) is decided at once: a local run, which has no other
keys, ends as a read fault (exit code 30, told in HEYSYSOP.LOG); a remote
run carries on with its caller."""

import fcntl
import os
import subprocess
import time
import unittest

from harness.caller import Caller
from harness.node import Node, kvscan_command, node_environment
from harness.texts import SELECTION_PROMPT, scan_all
from kvremote import remote_door_file
from kvscenario import LOCAL_ARGS, Caller as HostCaller, Conference, Host, Message, Site

ALERTS = [b"      .    Unable to read the local keyboard", b"      .    Error (30) 30: Read fault"]


def small_host():
    return Host([Conference(0, False, [Message(n, to="Sysop") for n in range(1, 40)],
                            last_read=[0])], [HostCaller("Sysop")])


def failing_keyboard(test):
    """A pty's master side, whose other side is closed at once, as the
    door's standard input: every read of it fails with EIO."""
    keyboard, other_side = os.openpty()
    os.close(other_side)
    test.addCleanup(os.close, keyboard)
    return keyboard


class FullScreenOutput(unittest.TestCase):
    def test_a_full_non_blocking_output_loses_none_of_the_screen(self):
        """The console is a non-blocking pipe that is full when the door
        starts and is read only a second later: the door's writes meet
        EAGAIN until then."""
        site = Site(small_host())
        expected = site.run(dialogue=scan_all()).out
        environment = node_environment(site.c, site.logs, QJ="ZAP")
        reader, writer = os.pipe()
        fcntl.fcntl(writer, fcntl.F_SETFL, fcntl.fcntl(writer, fcntl.F_GETFL) | os.O_NONBLOCK)
        room = fcntl.fcntl(writer, fcntl.F_GETPIPE_SZ)
        os.write(writer, b"x" * room)
        keys_in, keys = os.pipe()
        door = subprocess.Popen(kvscan_command(LOCAL_ARGS.split(), environment), cwd=site.work,
                                env=environment, stdin=keys_in, stdout=writer)
        os.close(writer)
        os.close(keys_in)
        time.sleep(1)
        filling = b""
        while len(filling) < room:
            filling += os.read(reader, room - len(filling))
        sysop = Caller(reader, keys)
        self.addCleanup(sysop.close)
        self.assertTrue(sysop.play(scan_all(), timeout=30))
        self.assertEqual(door.wait(30), 0)
        self.assertEqual(bytes(sysop.received), expected)


class FailingKeyboard(unittest.TestCase):
    def test_a_local_run_ends_at_once_as_a_read_fault(self):
        site = Site(small_host())
        before = site.tree_hashes()
        environment = node_environment(site.c, site.logs, QJ="ZAP")
        door = subprocess.run(kvscan_command(LOCAL_ARGS.split(), environment), cwd=site.work,
                              env=environment, stdin=failing_keyboard(self), stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=30, start_new_session=True)
        failure = b"Unable to read the local keyboard: 30: Read fault"
        self.assertEqual((door.returncode, door.stderr), (30, b"kvscan: " + failure + b"\n"),
                         door.stdout[-300:])
        # The keyboard is first read at the menu: the run ends there, saying why.
        self.assertTrue(door.stdout.endswith(SELECTION_PROMPT + b"\r\n" + failure + b"\r\n"),
                        door.stdout[-300:])
        alerts = site.read("c", "KV", "DATA", "HEYSYSOP.LOG").split(b"\r\n")
        self.assertEqual(alerts[1:], ALERTS + [b""])
        self.assertEqual(site.tree_hashes(), before)

    def test_a_remote_run_carries_on_with_its_caller(self):
        site = Site(small_host())
        remote_door_file(site.work, 0, "Sysop")
        door = Node(site, "/P=C:\\KV\\ /NOLOG", listen=True, keyboard=failing_keyboard(self))
        caller = door.dial()
        self.assertTrue(caller.play(scan_all(), timeout=30))
        caller.close()
        self.assertEqual(door.finish(), 0)
        self.assertIn(b'Use Option "Y" on the Message Menu to read your messages...', caller.received)
        self.assertIsNone(site.read("c", "KV", "DATA", "HEYSYSOP.LOG"))


if __name__ == "__main__":
    unittest.main()

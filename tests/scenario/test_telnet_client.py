"""The Debian telnet client, in a tmux pane, calls the door on a
`listen:...,telnet` line: it takes the door's offer of echo and
suppress-go-ahead (character at a time), and the caller's keys, Return
included, drive the scan to its normal end."""

import os
import shutil
import subprocess
import time
import unittest

from kvscenario import Site
from harness.node import Node
from harness.ports import wait_until_listening
from remote_caller import door_file
from test_remote_line import mail_host


class TelnetClient(unittest.TestCase):
    def setUp(self):
        if not (shutil.which("tmux") and shutil.which("telnet")):
            self.skipTest("tmux and telnet are needed")
        self.server = "kvscan-telnet-%d" % os.getpid()
        self.addCleanup(subprocess.run, ["tmux", "-L", self.server, "kill-server"],
                        stderr=subprocess.DEVNULL)

    def tmux(self, *arguments):
        return subprocess.run(["tmux", "-L", self.server] + list(arguments), check=True,
                              capture_output=True).stdout.decode("utf-8", "replace")

    def wait_for(self, text, timeout=20):
        deadline = time.monotonic() + timeout
        while True:
            pane = self.tmux("capture-pane", "-p", "-S", "-200")
            if text in pane:
                return pane
            self.assertLess(time.monotonic(), deadline, "no %r in the pane:\n%s" % (text, pane))
            time.sleep(0.05)

    def test_telnet_caller_scans_to_the_end(self):
        site = Site(mail_host(3))
        door_file(site)
        door = Node(site, listen=True, telnet=True)
        port = door.port.number
        # A door left waiting for its caller would hold the test's output open.
        self.addCleanup(door.process.kill)
        wait_until_listening(port)
        self.tmux("-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "50",
                  "telnet 127.0.0.1 %d; sleep 30" % port)
        self.wait_for("MESSAGE SCAN SELECTION [A Q S]")
        self.tmux("send-keys", "a")
        self.wait_for("More: <S>top")
        self.tmux("send-keys", "Enter")
        self.assertEqual(door.finish(), 0)
        pane = self.wait_for("Connection closed by foreign host.")
        self.assertIn("New Messages To You:        3", pane)
        self.assertIn("NEW mail in conference: 1, 2, 3", pane)
        self.assertIn("Use Option \"Y\" on the Message Menu to read your messages...", pane)


if __name__ == "__main__":
    unittest.main()

"""A listener started at a terminal (socat at a pseudo-terminal, as the
manual serves telnet callers) whose doors take their callers on standard
input and output: no door takes the listener's terminal unless the sysop
asks for it (KVSCAN_LOCAL_CONSOLE=tty). Two overlapping calls leave its
modes exactly as they were, and a key typed at it reaches neither door."""

import fcntl
import os
import shutil
import subprocess
import termios
import threading
import time
import unittest

from harness.caller import Caller
from harness.node import node_environment
from harness.ports import free_port, wait_until_listening
from harness.texts import SELECTION_PROMPT
from kvremote import remote_door_file
from kvscenario import Caller as HostCaller, Conference, Host, Message, Site


def small_host():
    return Host([Conference(0, False, [Message(1), Message(2, to="Sysop")], last_read=[0])],
                [HostCaller("Sysop")])


def take_as_controlling_terminal():
    """In the listener's child, after setsid: its standard input, the
    pseudo-terminal, becomes the session's controlling terminal."""
    fcntl.ioctl(0, termios.TIOCSCTTY, 0)


@unittest.skipUnless(shutil.which("socat"), "socat is not installed")
class ListenerAtATerminal(unittest.TestCase):
    @staticmethod
    def drain(master):
        try:
            while os.read(master, 65536):
                pass
        except OSError:
            pass

    def start_listener(self, site, port, env):
        master, terminal = os.openpty()
        self.addCleanup(os.close, master)
        self.addCleanup(os.close, terminal)  # first: the drain then ends
        # What is drawn on the terminal is read and dropped, so that no
        # door waits for the terminal to take its output.
        threading.Thread(target=self.drain, args=(master,), daemon=True).start()
        environment = node_environment(site.c, site.logs, TERM="xterm", KVSCAN_COM1="stdio", **env)
        command = "%s /NOLOG" % os.environ["KVSCAN_BIN"]
        listener = subprocess.Popen(
            ["socat", "TCP-LISTEN:%d,bind=127.0.0.1,reuseaddr,fork" % port.number, "EXEC:" + command],
            cwd=site.work, env=environment, stdin=terminal, stdout=terminal, stderr=terminal,
            start_new_session=True, preexec_fn=take_as_controlling_terminal)
        self.addCleanup(listener.wait)
        self.addCleanup(listener.terminate)
        wait_until_listening(port.number)
        port.close()
        return master, terminal

    def test_two_calls_leave_the_terminal_as_it_was_and_take_no_key_from_it(self):
        site = Site(small_host())
        remote_door_file(site.work, 0, "Sysop")
        with free_port() as port:
            master, terminal = self.start_listener(site, port, {})
            before = termios.tcgetattr(terminal)
            callers = [Caller.dial(port.number) for _ in range(2)]
            for caller in callers:
                self.addCleanup(caller.close)
                caller.read_until(SELECTION_PROMPT)
            self.assertEqual(termios.tcgetattr(terminal), before, "a door changed the terminal")
            os.write(master, b"S")  # typed at the listener's terminal
            for caller in callers:
                self.assertEqual(caller.read_for(0.5), b"", "a key typed at the listener reached a door")
            for caller in callers:
                caller.send(b"S")
                caller.read_to_end()
            time.sleep(0.2)
            self.assertEqual(termios.tcgetattr(terminal), before, "a door left the terminal changed")

    def test_the_sysop_can_ask_for_the_terminal_as_the_local_console(self):
        site = Site(small_host())
        remote_door_file(site.work, 0, "Sysop")
        with free_port() as port:
            master, terminal = self.start_listener(site, port, {"KVSCAN_LOCAL_CONSOLE": "tty"})
            caller = Caller.dial(port.number)
            self.addCleanup(caller.close)
            caller.read_until(SELECTION_PROMPT)
            os.write(master, b"S")  # the sysop's key at the local console
            caller.read_to_end()
            self.assertTrue(caller.received.endswith(b"S\r\n\r\n"), bytes(caller.received[-100:]))


if __name__ == "__main__":
    unittest.main()

"""Signals that stop a run: SIGHUP ends it as a lost carrier does (exit code
0, an empty local line), SIGTERM and SIGINT with exit status 128 + the
signal. A log entry being written is finished first, and the exit steps
run: the caller's line is closed, the terminal put back."""

import os
import shutil
import signal
import time
import unittest

from kvremote import RemoteCaller, remote_door_file, remote_node
from kvscenario import SELECTION_PROMPT, Caller, Conference, Host, Message, Site, write_door_file
from test_terminal_screen import LocalRun, Pane

SYSOP = "Sysop"
STOPS = [(signal.SIGHUP, 0), (signal.SIGTERM, 128 + signal.SIGTERM),
         (signal.SIGINT, 128 + signal.SIGINT)]
CALLER_LINES = {b"        .    Unable to read user file",
                b"        .    Error 100: Disk Read Error"}


def small_host():
    return Host([Conference(0, False, [Message(1), Message(2, to=SYSOP)], last_read=[0])],
                [Caller(SYSOP)])


def children(pid):
    """The processes whose parent is `pid`."""
    found = []
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except (OSError, IndexError):
            continue
        if int(fields[1]) == pid:
            found.append(int(entry))
    return found


def wait_until(condition, timeout=30):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError("the moment never came")


class OnALine(unittest.TestCase):
    def test_a_signal_at_the_menu_closes_the_line(self):
        for stop, code in STOPS:
            with self.subTest(stop.name):
                site = Site(small_host())
                before = site.tree_hashes()
                remote_door_file(site.work, 0, SYSOP)
                node = remote_node(site, site.work, "/P=C:\\KV\\ /LOG=D:\\CALLERS.LOG")
                caller = RemoteCaller(node)
                wait_until(lambda: SELECTION_PROMPT in caller.received)
                node.process.send_signal(stop)
                caller.join(5)
                self.assertFalse(caller.is_alive(), "the line stayed open")
                self.assertEqual(node.finish(), code)
                self.assertEqual(node.errors, b"")
                self.assertTrue(node.console.endswith(SELECTION_PROMPT + (
                    b"\r\n" if stop == signal.SIGHUP else b"")), node.console[-100:])
                self.assertEqual(site.tree_hashes(), before)

    def test_a_log_entry_being_written_is_finished(self):
        """The signal comes as soon as the first byte of the caller log is
        there: the entry is whole, and every later one too."""
        for stop, code in STOPS:
            for attempt in range(4):
                with self.subTest(stop.name, attempt=attempt):
                    site = Site(small_host())
                    write_door_file(os.path.join(site.work, "KVDOORS.DAT"), 3, SYSOP)
                    log = os.path.join(site.logs, "CALLERS.LOG")
                    node = remote_node(site, site.work, "/P=C:\\KV\\ /LOG=D:\\CALLERS.LOG")
                    wait_until(lambda: os.path.exists(log) and os.path.getsize(log) > 0
                               or node.process.poll() is not None)
                    node.process.send_signal(stop)
                    ended = node.finish()
                    with open(log, "rb") as f:
                        text = f.read()
                    self.assertTrue(text.endswith(b"\r\n"), text)
                    self.assertLessEqual(set(text.split(b"\r\n")[:-1]), CALLER_LINES, text)
                    alerts = site.read("c", "KV", "DATA", "HEYSYSOP.LOG") or b""
                    self.assertTrue(alerts == b"" or alerts.endswith(b"\r\n"), alerts)
                    self.assertIn(ended, (code, 0))  # 0: it had ended already


@unittest.skipUnless(shutil.which("tmux"), "tmux is not installed")
class OnATerminal(unittest.TestCase):
    def test_a_signal_at_the_menu_puts_the_terminal_back(self):
        for stop, code in STOPS:
            with self.subTest(stop.name):
                run = LocalRun()
                self.addCleanup(run.close)
                settings = os.path.join(run.dir, "settings")
                # The terminal's settings once kvscan has ended.
                run.args = ["sh", "-c", '"$@"; code=$?; stty -a > "$SETTINGS"; exit $code',
                            "sh"] + run.args
                pane = Pane(run, {"SETTINGS": settings})
                self.addCleanup(pane.close)
                pane.wait_for(SELECTION_PROMPT.decode())
                shell = int(pane.tmux("list-panes", "-F", "#{pane_pid}").split()[0])
                wrapper, = children(shell)
                program, = children(wrapper)
                os.kill(program, stop)
                self.assertEqual(pane.exit_code(), code)
                wait_until(lambda: os.path.exists(settings) and os.path.getsize(settings) > 0)
                with open(settings) as f:
                    modes = f.read().split()
                for mode in ("icanon", "echo", "isig"):
                    self.assertIn(mode, modes, "the terminal was left raw")
                self.assertIn(SELECTION_PROMPT.decode().rstrip(), "\n".join(pane.screen()))


if __name__ == "__main__":
    unittest.main()

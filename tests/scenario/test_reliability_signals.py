"""Signals that stop a run: SIGHUP ends it as a lost carrier does (exit code
0, an empty local line), SIGTERM and SIGINT with exit status 128 + the
signal. A log entry being written is finished first, and the exit steps
run: the caller's line is closed, the terminal put back. Every wait of the
door ends at once: for a caller to connect, for a connection to be
answered, for a key, a sleep."""

import fcntl
import os
import shutil
import signal
import socket
import subprocess
import time
import unittest

from harness.node import Node, kvscan_command, node_environment
from harness.ports import free_port, wait_until_listening
from kvremote import RemoteCaller, remote_door_file, remote_node
from kvscenario import (LOCAL_ARGS, SELECTION_PROMPT, Caller, Conference, Host, Message, Site,
                        write_door_file)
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


# How soon after a stop signal the door must have ended, wherever it waits.
STOP_SECONDS = 0.2


def unanswered_address():
    """A port on 127.0.0.1 whose listener's queue is full, so a connection
    to it is never answered; the sockets, to be closed by the test."""
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(0)
    port = listener.getsockname()[1]
    filling = []
    for _ in range(4):
        client = socket.socket()
        client.setblocking(False)
        client.connect_ex(("127.0.0.1", port))
        filling.append(client)
    return port, [listener] + filling


def stop_and_time(node, stop):
    """Sends `stop` to the node: its exit status and the seconds until the
    end (None when it had not ended 5 seconds later)."""
    sent = time.monotonic()
    node.process.send_signal(stop)
    try:
        node.process.wait(5)
    except subprocess.TimeoutExpired:
        node.finish(0)  # kills it and fails the test
    node.finish()
    return node.process.returncode, node.ended - sent


class AtEveryWait(unittest.TestCase):
    """Each wait of the door, reached and then stopped by each signal: the
    door ends within STOP_SECONDS with the signal's status."""

    def door_waiting_for_a_caller(self, site):
        remote_door_file(site.work, 0, SYSOP)
        node = Node(site, "/P=C:\\KV\\ /NOLOG", listen=True)
        wait_until_listening(node.port.number)
        return node

    def door_connecting(self, site):
        remote_door_file(site.work, 0, SYSOP)
        port, sockets = unanswered_address()
        for held in sockets:
            self.addCleanup(held.close)
        node = Node(site, "/P=C:\\KV\\ /NOLOG", line="tcp:127.0.0.1:%d" % port)
        time.sleep(0.5)  # long enough to be inside the connect
        return node

    @staticmethod
    def local_door(args, shown):
        def start(site):
            node = Node(site, args, env={"QJ": "ZAP"})
            wait_until(lambda: shown in node.console or node.process.poll() is not None)
            return node
        return start

    def test_every_wait_ends_at_once(self):
        waits = [("a listen line with no caller", self.door_waiting_for_a_caller),
                 ("a tcp line whose connect is not answered", self.door_connecting),
                 ("Press ENTER (a missing command file)",
                  self.local_door(LOCAL_ARGS + " /cmdline=MISSING.TXT", b"Press ENTER to continue")),
                 ("the sleep after the /CALLER warning",
                  self.local_door("/L /P=C:\\KV\\ /NOLOG /CALLER", b"/CALLER keyword should be")),
                 ("the local key wait at the menu", self.local_door(LOCAL_ARGS, SELECTION_PROMPT))]
        for name, start in waits:
            for stop, code in STOPS:
                with self.subTest(name, signal=stop.name):
                    site = Site(small_host())
                    before = site.tree_hashes()
                    node = start(site)
                    self.assertIsNone(node.process.poll(), "the door ended before the signal")
                    ended, seconds = stop_and_time(node, stop)
                    self.assertEqual(ended, code, node.console[-200:])
                    self.assertLess(seconds, STOP_SECONDS)
                    self.assertEqual(node.errors, b"")
                    self.assertEqual(site.tree_hashes(), before)

    def test_a_screen_nobody_reads_ends_at_once(self):
        """Standard output a full pipe whose reader never reads: the door
        waits to write its screen, and still ends at once; the screen it
        could not write is given up."""
        for stop, code in STOPS:
            with self.subTest(signal=stop.name):
                site = Site(small_host())
                environment = node_environment(site.c, site.logs, QJ="ZAP")
                reader, writer = os.pipe()
                self.addCleanup(os.close, reader)
                os.write(writer, b"x" * fcntl.fcntl(writer, fcntl.F_GETPIPE_SZ))
                door = subprocess.Popen(kvscan_command(LOCAL_ARGS.split(), environment),
                                        cwd=site.work, env=environment, stdin=subprocess.PIPE,
                                        stdout=writer, stderr=subprocess.PIPE)
                os.close(writer)
                self.addCleanup(door.stdin.close)
                time.sleep(0.5)  # inside the wait for the screen's first write
                self.assertIsNone(door.poll(), "the door ended before the signal")
                sent = time.monotonic()
                door.send_signal(stop)
                try:
                    ended = door.wait(5)
                except subprocess.TimeoutExpired:
                    door.kill()
                    door.wait()
                    ended = None
                seconds = time.monotonic() - sent
                self.assertEqual((ended, door.stderr.read()), (code, b""))
                door.stderr.close()
                self.assertLess(seconds, STOP_SECONDS)


class KeyboardAtItsEnd(unittest.TestCase):
    def test_press_enter_goes_on_when_no_key_can_come(self):
        """A keyboard whose input has ended (standard input /dev/null, or a
        file of keys read to its end): the wait for ENTER goes on as if it
        had been pressed."""
        for keys in (None, b"xy"):
            with self.subTest(keys=keys):
                site = Site(small_host())
                keyboard = subprocess.DEVNULL
                if keys is not None:
                    keyboard = open(os.path.join(site.dir, "keys"), "w+b")
                    keyboard.write(keys)
                    keyboard.seek(0)
                    self.addCleanup(keyboard.close)
                node = Node(site, LOCAL_ARGS + " /cmdline=MISSING.TXT", env={"QJ": "ZAP"},
                            keyboard=keyboard)
                wait_until(lambda: SELECTION_PROMPT in node.console or node.process.poll() is not None)
                self.assertIn(b"Press ENTER to continue\r\n", node.console)
                self.assertEqual(stop_and_time(node, signal.SIGTERM)[0], 128 + signal.SIGTERM)


class BrokenStandardOutput(unittest.TestCase):
    """Standard output a pipe whose reader has gone: no SIGPIPE (status
    141, no exit steps, no log); the run ends as a failed write, 29."""
    ALERTS = [b"      .    Unable to write to the local screen",
              b"      .    Error (29) 29: Write fault"]

    def run_into_a_broken_pipe(self, site, arguments, local=True):
        environment = node_environment(site.c, site.logs, **({"QJ": "ZAP"} if local else {}))
        reader, writer = os.pipe()
        os.close(reader)
        try:
            ended = subprocess.run(kvscan_command(arguments.split(), environment), cwd=site.work,
                                   env=environment, stdin=subprocess.DEVNULL, stdout=writer,
                                   stderr=subprocess.PIPE, timeout=30)
        finally:
            os.close(writer)
        return ended.returncode, ended.stderr

    def test_a_run_whose_screen_cannot_be_written_ends_as_a_write_fault(self):
        runs = [("a local run", LOCAL_ARGS, True),
                ("no door file", "/P=C:\\KV\\ /NOLOG", False)]
        for name, arguments, local in runs:
            with self.subTest(name):
                site = Site(small_host())
                before = site.tree_hashes()
                code, errors = self.run_into_a_broken_pipe(site, arguments, local)
                self.assertEqual((code, errors),
                                 (29, b"kvscan: Unable to write to the local screen: 29: Write fault\n"))
                alerts = site.read("c", "KV", "DATA", "HEYSYSOP.LOG").split(b"\r\n")
                self.assertEqual(alerts[1:], self.ALERTS + [b""])
                self.assertEqual(site.tree_hashes(), before)

    def test_help_into_a_broken_pipe_fails_plainly(self):
        code, errors = self.run_into_a_broken_pipe(Site(small_host()), "--help")
        self.assertEqual((code, errors), (1, b""))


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

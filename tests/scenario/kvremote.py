"""Remote callers for scenario tests: kvscan on a listen: line of the hosted
UART, and a caller (a thread) that connects, answers prompts and may drop
the line at a chosen moment; the holding tool as another node."""

import os
import socket
import subprocess
import threading
import time

from kvscenario import write_door_file
from remote_caller import connect, free_port

HOLD_BIN = os.path.join(os.path.dirname(os.environ.get("KVSCAN_BIN", "")), "kvscan_hold")


def remote_door_file(directory, user, name, level=100, minutes=60):
    """KVDOORS.DAT for a caller on COM1 at 2400 baud."""
    os.makedirs(directory, exist_ok=True)
    write_door_file(os.path.join(directory, "KVDOORS.DAT"), user, name, level, baud_rate=2400,
                    com_port=1, minutes=minutes)


class Node:
    """One kvscan on COM1 = listen:PORT in `work`; its console and exit
    code are collected in the background."""

    def __init__(self, site, work, args, env=None):
        self.port = free_port()
        environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"),
                       "KVSCAN_DRIVE_C": site.c, "KVSCAN_DRIVE_D": site.logs,
                       "KVSCAN_COM1": "listen:127.0.0.1:%d" % self.port}
        environment.update(env or {})
        self.started = time.monotonic()
        self.process = subprocess.Popen([os.environ["KVSCAN_BIN"]] + args.split(), cwd=work,
                                        env=environment, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.console = self.errors = b""
        self.ended = None
        self.waiter = threading.Thread(target=self._wait, daemon=True)
        self.waiter.start()

    def _wait(self):
        self.console, self.errors = self.process.communicate()
        self.ended = time.monotonic()

    def wait(self, timeout=60):
        self.waiter.join(timeout)
        if self.waiter.is_alive():
            self.process.kill()
            self.waiter.join()
            raise AssertionError("kvscan did not end; console:\n%r" % self.console)
        return self.process.returncode


class RemoteCaller(threading.Thread):
    """Connects to a node's line and answers each (text, key) of
    `dialogue` once its text has arrived; drops the line as soon as
    `drop_at` has arrived (b"" drops it at once). `received` is every byte
    the caller got."""

    def __init__(self, port, dialogue=(), drop_at=None, timeout=60):
        super().__init__(daemon=True)
        self.port = port
        self.dialogue = list(dialogue)
        self.drop_at = drop_at
        self.timeout = timeout
        self.received = b""
        self.start()

    def run(self):
        deadline = time.monotonic() + self.timeout
        line = connect(self.port, deadline)
        answered = 0
        with line:
            while time.monotonic() < deadline:
                if self.drop_at is not None and self.drop_at in self.received:
                    return
                if self.dialogue and self.dialogue[0][0] in self.received[answered:]:
                    text, key = self.dialogue.pop(0)
                    answered = self.received.index(text, answered) + len(text)
                    line.sendall(key)
                    continue
                try:
                    chunk = line.recv(65536)
                except socket.timeout:
                    continue
                except OSError:
                    return
                if not chunk:
                    return
                self.received += chunk

    def finish(self, timeout=60):
        self.join(timeout)
        return self.received


class Holder:
    """Another node holding a host file in a DOS open mode for `seconds`,
    and a record range of it locked when `locked` is (offset, length)."""

    def __init__(self, path, mode, seconds, locked=()):
        self.process = subprocess.Popen([HOLD_BIN, path, mode, str(seconds)] +
                                        [str(n) for n in locked],
                                        stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        if line.strip() != "held":
            raise AssertionError("the holding tool could not hold %s: %r" % (path, line))
        self.held = time.monotonic()
        self.released = None
        self.waiter = threading.Thread(target=self._wait, daemon=True)
        self.waiter.start()

    def _wait(self):
        self.process.wait()
        self.released = time.monotonic()

    def wait(self):
        self.waiter.join()
        return self.released

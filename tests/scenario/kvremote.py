"""Remote callers for scenario tests: kvscan on a listen: line of the hosted
UART, and a caller (a thread) that connects, answers prompts and may drop
the line at a chosen moment; the holding tool as another node."""

import os
import subprocess
import threading
import time

from harness.node import Node
from kvscenario import write_door_file

HOLD_BIN = os.path.join(os.path.dirname(os.environ.get("KVSCAN_BIN", "")), "kvscan_hold")


def remote_door_file(directory, user, name, level=100, minutes=60):
    """KVDOORS.DAT for a caller on COM1 at 2400 baud."""
    os.makedirs(directory, exist_ok=True)
    write_door_file(os.path.join(directory, "KVDOORS.DAT"), user, name, level, baud_rate=2400,
                    com_port=1, minutes=minutes)


def remote_node(site, work, args, env=None):
    """One kvscan on COM1 = listen:PORT in `work`, its keyboard at an end."""
    return Node(site, args, listen=True, work=work, env=env, keyboard=subprocess.DEVNULL)


class RemoteCaller(threading.Thread):
    """Calls `node` on its own port and answers each (text, key) of
    `dialogue` once its text has arrived; drops the line as soon as
    `drop_at` has arrived after the dialogue's texts (b"" drops it at once).
    `received` is every byte the caller has got so far."""

    def __init__(self, node, dialogue=(), drop_at=None, timeout=60):
        super().__init__(daemon=True)
        self.node = node
        self.steps = list(dialogue) + ([] if drop_at is None else [(drop_at, None)])
        self.timeout = timeout
        self.caller = None
        self.start()

    def run(self):
        deadline = time.monotonic() + self.timeout
        self.caller = self.node.dial(self.timeout)
        self.caller.play(self.steps, deadline - time.monotonic())
        self.caller.close()

    @property
    def received(self):
        return bytes(self.caller.received) if self.caller else b""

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

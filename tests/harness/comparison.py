"""The same call on the Linux build and on a DOS PC (DOSBox or FreeDOS
under QEMU): the site and door file of the call, the Linux side's runs,
and what the two are compared by."""

import os
import re
import threading
import time

import make_host
from harness.caller import Typist, answer_call
from harness.node import Node
from harness.ports import connect
from harness.site import Site

CALLER_LOG = "D:\\CALLER.LOG"
# The logs both PCs write: the caller log on D: and the sysop's alert log.
LOGS = (("d", "CALLER.LOG"), ("c", "KV", "DATA", "HEYSYSOP.LOG"))


def seconds_of_day():
    now = time.localtime()
    return now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec


def caller_site(host, user_number, minutes=60, on_for=60, com_port=1):
    """A site with the host's tree and node directory d/, and a door file
    for its caller `user_number` on COM`com_port`, logged on `on_for`
    seconds ago for a call of `minutes`."""
    site = Site(host, node_drive=True)
    caller = host.callers[user_number]
    make_host.write_door_file(os.path.join(site.work, "KVDOORS.DAT"), user_number, caller.name,
                              baud_rate=38400, com_port=com_port, minutes=minutes,
                              time_on=max(0, seconds_of_day() - on_for), dte_lock=True,
                              max_baud=38400)
    return site


def sample_host():
    return make_host.generate(seed=7, entries=900, conference_count=40, caller_count=12)


def dial(port, timeout=30):
    """The caller's connection to a PC's serial port on 127.0.0.1:`port`."""
    return connect(port, time.monotonic() + timeout, socket_timeout=2)


def play_caller(script, connect_line, timeout):
    """The caller's side of a run: `script` is a dialogue, or a function
    that plays the caller on the connection and returns what it received,
    or None for no caller."""
    if script is None:
        return b""
    if callable(script):
        return script(connect_line())
    return answer_call(connect_line(), script, timeout=timeout)


class Outcome:
    """What a case gave: the caller's bytes, the console stream, the exit
    code of each run, the final 80 x 25 screen (character and attribute
    bytes)."""

    def __init__(self, received, console, exit_codes, screen):
        self.received = received
        self.console = console
        self.exit_codes = exit_codes
        self.screen = screen


def feed(node, keys):
    """Types `keys` at the local keyboard every half second until the end
    (as KEYFEED.EXE does on the DOS PC)."""
    while node.process.poll() is None and node.type_keys(keys):
        time.sleep(0.5)


def run_linux(site, arguments, script=None, keys=(), runs=1, port=1, variables=None, timeout=60,
              fed=None):
    """kvscan with `arguments` (a list) `runs` times in the site's node
    directory, the screen dumped to d/SCREEN.BIN. The caller on COM`port`
    plays `script` (see play_caller; without one the port keeps the
    platform's default); `keys` are (console text awaited, (bytes, QEMU key
    names)) steps typed at the keyboard in each run; `fed` is typed every
    half second instead; `variables` is more environment."""
    environment = {"KVSCAN_SCREEN_DUMP": os.path.join(site.work, "SCREEN.BIN"),
                   **(variables or {})}
    received, console, exit_codes = b"", bytearray(), []
    for _ in range(runs):
        node = Node(site, " ".join(arguments), listen=script is not None, com=port,
                    env=environment)
        keyboard = Typist(lambda: bytes(node.console), lambda: node.process.poll() is None,
                          lambda key: node.type_keys(key[0]))
        typing = [threading.Thread(target=keyboard.play, args=(keys, timeout, False))]
        if fed:
            typing.append(threading.Thread(target=feed, args=(node, fed), daemon=True))
        for thread in typing:
            thread.start()
        try:
            received += play_caller(script, lambda: dial(node.port.number), timeout)
            exit_codes.append(node.finish(timeout))
        finally:
            if node.process.poll() is None:
                node.process.kill()
                node.finish()
            for thread in typing:
                thread.join()
        console += node.console
    return Outcome(received, bytes(console), exit_codes, site.read("d", "SCREEN.BIN"))


def without_stamps(data):
    """Log text with its dates (MM-DD-YY) and times (HH:MM[:SS]) masked."""
    if data is None:
        return None
    text = data.decode("latin-1")
    text = re.sub(r"\d\d-\d\d-\d\d(\d\d)?", "<date>", text)
    return re.sub(r"\d\d:\d\d(:\d\d)?", "<time>", text)


def screen_row(screen, row):
    cells = screen[(row - 1) * 160:row * 160]
    return cells[0::2].decode("cp437").rstrip(), set(cells[1::2])

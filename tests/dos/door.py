"""Runs the door on both builds against the same host tree: the Linux
`kvscan` with COM1 listening on a TCP port, and KVSCAN.EXE in DOSBox with
COM1 on DOSBox's modem, answered first by ANSWER.EXE as a host would. A
scripted caller on the TCP side answers the prompts and records every byte
it receives, until the line closes.

Drives: C: is the host tree (tools/make_host.py), D: the node directory
(the door's current directory, with KVDOORS.DAT and the caller log), and
in DOSBox E: holds the DOS programs and the batch file.

In DOSBox the door is the release archive's own KVSCAN.EXE, started by the
archive's sample node batch file KVSCAN.BAT as a host's door entry calls
it; the Linux build gets the switches that the batch file gives the door.
"""

import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import zipfile

import dosbox
from remote_caller import connect

SOURCE_DIR = os.environ.get("KVSCAN_SOURCE_DIR", "")
sys.path.insert(0, os.path.join(SOURCE_DIR, "tools"))
import make_host  # noqa: E402

MENU_PROMPT = b"MESSAGE SCAN SELECTION [A Q S] "
MORE_PROMPT = b"More: <S>top, <N>onStop, < ENTER > to continue? "
CALLER_LOG = "D:\\CALLER.LOG"
ARCHIVE = os.environ.get("KVSCAN_DOS_ARCHIVE", "")
# KVSCAN.BAT's settings for this layout, and the switches it then gives the
# door ahead of those passed on.
BATCH_SETTINGS = ["SET KVDOOR=E:", "SET KVSYS=C:\\KV\\", "SET KVLOG=" + CALLER_LOG]
BATCH_SWITCHES = ["/LOG=" + CALLER_LOG, "/P=C:\\KV\\"]


def seconds_of_day():
    now = time.localtime()
    return now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec


class Node:
    """A host tree and a node directory with a door file for a remote caller."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="kvscan-door-")
        self.tree = os.path.join(self.root, "c")
        self.node = os.path.join(self.root, "d")

    @classmethod
    def for_caller(cls, host, user_number, minutes=60, on_for=60, com_port=1):
        """The host's tree, and a door file for its caller `user_number` on
        COM`com_port`, logged on `on_for` seconds ago for a call of
        `minutes`."""
        node = cls()
        os.makedirs(node.node)
        host.write(node.tree)
        caller = host.callers[user_number]
        make_host.write_door_file(os.path.join(node.node, "KVDOORS.DAT"), user_number,
                                  caller.name, baud_rate=38400, com_port=com_port, minutes=minutes,
                                  time_on=max(0, seconds_of_day() - on_for), dte_lock=True,
                                  max_baud=38400)
        return node

    def copy(self):
        """A fresh copy of the same tree and node, for the other build."""
        other = Node()
        shutil.copytree(self.tree, other.tree)
        shutil.copytree(self.node, other.node)
        return other

    def read(self, *parts):
        path = os.path.join(self.root, *parts)
        if not os.path.exists(path):
            return None
        with open(path, "rb") as handle:
            return handle.read()

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


class Caller:
    """Plays a caller: `script` is a list of (text awaited, bytes sent); a
    None to send closes the line there (the caller hangs up), a moment after
    the text, once the door waits for a key."""

    HANG_UP_DELAY = 1.0

    def __init__(self, script):
        self.script = list(script)
        self.received = b""

    def play(self, connection, timeout=90):
        deadline = time.monotonic() + timeout
        connection.settimeout(0.2)
        awaited = 0  # received bytes already matched against a step
        while time.monotonic() < deadline:
            if self.script:
                expected, reply = self.script[0]
                found = self.received.find(expected, awaited)
                if found >= 0:
                    awaited = found + len(expected)
                    self.script.pop(0)
                    if reply is None:
                        time.sleep(self.HANG_UP_DELAY)
                        connection.close()
                        return self.received
                    connection.sendall(reply)
                    continue
            try:
                data = connection.recv(4096)
            except socket.timeout:
                continue
            except OSError:
                break
            if not data:
                break
            self.received += data
        connection.close()
        return self.received


def await_file(path, timeout=60):
    deadline = time.monotonic() + timeout
    while not os.path.exists(path):
        if time.monotonic() > deadline:
            raise TimeoutError(f"{path} did not appear")
        time.sleep(0.05)


def dial(port, timeout=30):
    """The caller's connection to DOSBox's modem port."""
    return connect(port, time.monotonic() + timeout, socket_timeout=2)


class Result:
    def __init__(self, received, exit_code, screen=None):
        self.received = received
        self.exit_code = exit_code
        self.screen = screen


def feed_key(process, key):
    """Types `key` at the local keyboard every half second until the end, as
    KEYFEED.EXE does in DOSBox."""
    try:
        while process.poll() is None:
            process.stdin.write(key)
            process.stdin.flush()
            time.sleep(0.5)
    except OSError:
        pass
    finally:
        try:
            process.stdin.close()
        except OSError:
            pass


def run_linux(node, script, arguments, variables=None, line=True, key=None):
    """`variables`: more environment; without `line` COM1 has nothing on it;
    `key` (its bytes on standard input) is typed at the local keyboard every
    half second."""
    port = dosbox.free_port()
    environment = dict(os.environ, KVSCAN_DRIVE_C=node.tree, KVSCAN_DRIVE_D=node.node,
                       KVSCAN_SCREEN_DUMP=os.path.join(node.node, "SCREEN.BIN"))
    environment.pop("QJ", None)
    if line:
        environment["KVSCAN_COM1"] = f"listen:{port}"
    environment.update(variables or {})
    process = subprocess.Popen([os.environ["KVSCAN_BIN"]] + BATCH_SWITCHES + arguments,
                               cwd=node.node,
                               env=environment,
                               stdin=subprocess.PIPE if key else subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if key:
        threading.Thread(target=feed_key, args=(process, key), daemon=True).start()
    try:
        received = Caller(script).play(dial(port)) if line else b""
        exit_code = process.wait(timeout=60)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    return Result(received, exit_code, node.read("d", "SCREEN.BIN"))


def unpack_door(directory):
    """The door and its node batch file, from the release archive."""
    with zipfile.ZipFile(ARCHIVE) as archive:
        for name in ("KVSCAN.EXE", "KVSCAN.BAT"):
            archive.extract(name, directory)


def run_dos(node, script, arguments, before=(), answer=True, machine="svga_s3"):
    """`arguments` follow the node directory on the batch file's command
    line; `before`: batch lines run ahead of the door (after the screen is
    cleared); without `answer` no call is awaited and COM1 stays empty;
    `machine` is DOSBox's machine type (its video adapter)."""
    programs = os.path.join(node.root, "e")
    os.makedirs(programs, exist_ok=True)
    unpack_door(programs)
    for program in ("ANSWER", "HANGUP", "SCRDUMP", "KEYFEED"):
        shutil.copy(dosbox.dos_program(program), programs)
    port = dosbox.free_port() if answer else None
    box = dosbox.DosBox({"C": node.tree, "D": node.node, "E": programs}, modem_port=port,
                        batch_drive="E", machine=machine)
    batch = ["CLS"] + list(before) + BATCH_SETTINGS
    if answer:
        batch += ["E:\\ANSWER.EXE D:\\READY", "IF ERRORLEVEL 1 GOTO end"]
    batch += [" ".join(["CALL E:\\KVSCAN.BAT D: \\"] + arguments)]
    batch += dosbox.exit_code_lines("D:\\EXIT.TXT")
    batch += ["E:\\SCRDUMP.EXE D:\\SCREEN.BIN"]
    if answer:
        batch += ["E:\\HANGUP.EXE"]
    batch += [":end"]
    box.start(batch)
    try:
        received = b""
        if answer:
            await_file(os.path.join(node.node, "READY"))
            received = Caller(script).play(dial(port))
        box.wait(timeout=90)
    finally:
        box.kill()
    exit_text = node.read("d", "EXIT.TXT")
    exit_code = int(exit_text.strip()) if exit_text else None
    return Result(received, exit_code, node.read("d", "SCREEN.BIN"))


def sample_host():
    return make_host.generate(seed=7, entries=900, conference_count=40, caller_count=12)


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

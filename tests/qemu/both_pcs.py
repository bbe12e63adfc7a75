"""Runs one case of the door on the Linux build and on FreeDOS under QEMU,
against copies of the same host tree and node directory, and collects what
each gave: the caller's bytes, the console stream, the exit codes, the
final 80 x 25 screen and both drives after the run.

A case may run the door several times (`runs`) in one boot; its console
keys and exit codes are then those of every run in turn.
"""

import hashlib
import os
import subprocess
import threading
import time
import unittest

import door
import machine

REMOTE_ARGUMENTS = ("/LOG=" + door.CALLER_LOG,)
MORE_ANSWERS = [(door.MORE_PROMPT, b"\r")] * 6
SCAN_ALL = [(door.MENU_PROMPT, b"A")] + MORE_ANSWERS

ALT_F2 = (b"\0\x69", ("alt", "f2"))
ENTER = (b"\r", ("ret",))
SPACE = (b" ", ("spc",))
NUL = (b"\0\x03", ("ctrl", "2"))  # Ctrl-2 gives the NUL character, scan code 03h
LINE_FEED = (b"\n", ("ctrl", "ret"))


def key(character):
    """A printable key on both PCs: its byte and QEMU's key names."""
    if character == " ":
        return SPACE
    if character.isalpha():
        names = ("shift", character.lower()) if character.isupper() else (character,)
    elif character.isdigit():
        names = (character,)
    else:
        raise ValueError(character)
    return character.encode(), names


class Case:
    """`script`: the caller's (text awaited, bytes sent) steps, or a
    function that plays the caller on a connection and returns what it
    received, or None for no caller; `keys`: (console text awaited, key) steps of
    each run; `port`: the caller's COM port; `uarts`: how many the PC has
    (COM1 to COM`port` unless given);
    `before`: DOS batch lines run ahead of the door; `variables`: the Linux
    environment that those lines stand for."""

    def __init__(self, arguments, script=None, keys=(), runs=1, port=1, uarts=None, before=(),
                 variables=None, timeout=60):
        self.arguments = list(arguments)
        self.script = script
        self.keys = list(keys)
        self.runs = runs
        self.port = port
        self.uarts = port if uarts is None else uarts
        self.before = list(before)
        self.variables = dict(variables or {})
        self.timeout = timeout


def local_case(arguments, keys=(), before=(), variables=None, **settings):
    """A case at the console with no caller: the host's local-mode guard set
    on both PCs."""
    return Case(arguments, keys=keys, before=["SET QJ=ZAP", *before],
                variables={"QJ": "ZAP", **(variables or {})}, **settings)


class Outcome:
    def __init__(self, received, console, exit_codes, screen):
        self.received = received
        self.console = console
        self.exit_codes = exit_codes
        self.screen = screen


def play_keys(steps, stream, send, timeout, alive):
    """Types each step's key once its text has appeared in `stream()`."""
    awaited = 0
    deadline = time.monotonic() + timeout
    for text, (linux_bytes, qemu_keys) in steps:
        while True:
            found = stream().find(text, awaited)
            if found >= 0:
                awaited = found + len(text)
                break
            if time.monotonic() > deadline or not alive():
                return
            time.sleep(0.05)
        send(linux_bytes, qemu_keys)


def play_caller(case, dial):
    if case.script is None:
        return b""
    if callable(case.script):
        return case.script(dial())
    return door.Caller(case.script).play(dial(), timeout=case.timeout)


def run_linux(node, case):
    environment = dict(os.environ, KVSCAN_DRIVE_C=node.tree, KVSCAN_DRIVE_D=node.node,
                       KVSCAN_SCREEN_DUMP=os.path.join(node.node, "SCREEN.BIN"))
    environment.pop("QJ", None)
    environment.update(case.variables)
    received, console, exit_codes = b"", bytearray(), []
    for _ in range(case.runs):
        port = machine.free_port()
        if case.script is not None:
            environment[f"KVSCAN_COM{case.port}"] = f"listen:{port}"
        process = subprocess.Popen([os.environ["KVSCAN_BIN"]] + case.arguments, cwd=node.node,
                                   env=environment, stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        reader = threading.Thread(target=read_all, args=(process.stdout, console))
        reader.start()

        def send(linux_bytes, _):
            try:
                process.stdin.write(linux_bytes)
                process.stdin.flush()
            except OSError:
                pass

        typist = threading.Thread(target=play_keys, args=(
            case.keys, lambda: bytes(console), send, case.timeout,
            lambda: process.poll() is None))
        typist.start()
        try:
            received += play_caller(case, lambda: door.dial(port))
            exit_codes.append(process.wait(timeout=case.timeout))
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
            process.stdin.close()
            reader.join()
            typist.join()
    return Outcome(received, bytes(console), exit_codes, node.read("d", "SCREEN.BIN"))


def read_all(stream, into):
    for chunk in iter(lambda: os.read(stream.fileno(), 65536), b""):
        into += chunk
    stream.close()


def dos_batch(case):
    lines = ["CLS", "A:\\CONCOPY.EXE", *case.before, "D:"]
    for run in range(1, case.runs + 1):
        lines += ["A:\\KVSCAN.EXE " + " ".join(case.arguments),
                  f"CALL A:\\CODE.BAT D:\\EXIT{run}.TXT"]
    return lines + ["A:\\SCRDUMP.EXE D:\\SCREEN.BIN"]


def run_qemu(node, case):
    pc = machine.Machine({"C": node.tree, "D": node.node}, serial_ports=case.uarts)
    try:
        pc.start(dos_batch(case))
        typist = threading.Thread(target=play_keys, args=(
            case.keys * case.runs, pc.console, lambda _, names: pc.send_key(*names),
            case.timeout * case.runs, lambda: pc.process.poll() is None))
        typist.start()
        received = play_caller(case, lambda: pc.dial(case.port))
        status = pc.wait(timeout=case.timeout * case.runs + 30)
        typist.join()
        console = pc.console()
    finally:
        pc.remove()
    exit_codes = [take_exit_code(node, run) for run in range(1, case.runs + 1)]
    if exit_codes[-1] is None or status != exit_codes[-1] * 2 + 1:
        exit_codes.append(("QEMU status", status))  # the PC stopped before the batch's end
    return Outcome(received, console, exit_codes, node.read("d", "SCREEN.BIN"))


def take_exit_code(node, run):
    """The exit code that run `run` left on D:, whose file then goes (the
    Linux node has none)."""
    text = node.read("d", f"EXIT{run}.TXT")
    if text is None:
        return None
    os.remove(os.path.join(node.node, f"EXIT{run}.TXT"))
    return int(text.strip())


def host_files(node):
    """Every file of the host tree but the logs, with its hash."""
    hashes = {}
    for folder, _, files in os.walk(node.tree):
        for name in files:
            if name.upper().endswith(".LOG"):
                continue
            path = os.path.join(folder, name)
            with open(path, "rb") as handle:
                hashes[os.path.relpath(path, node.tree).upper()] = hashlib.sha256(
                    handle.read()).hexdigest()
    return hashes


def run_both(host, case, user_number=1, change=None, minutes=60, on_for=30, com_port=None,
             local=False):
    """Both builds on the same tree: ((linux node, outcome), (dos node,
    outcome), the host files before). `change` edits the tree first. The
    caller logged on `on_for` seconds ago: the door on QEMU starts a few
    seconds after the Linux one, and half a minute keeps both in the same
    whole minute of the call."""
    linux = door.Node.for_caller(host, user_number=user_number, minutes=minutes, on_for=on_for)
    if local:
        os.remove(os.path.join(linux.node, "KVDOORS.DAT"))
    elif com_port:
        make_door_file_for_port(host, linux, user_number, minutes, on_for, com_port)
    if change:
        change(linux)
    dos = linux.copy()
    before = host_files(linux)
    on_linux, on_dos = in_parallel(lambda: run_linux(linux, case), lambda: run_qemu(dos, case))
    return (linux, on_linux), (dos, on_dos), before


def in_parallel(*calls):
    """The results of the calls, run at the same time; the first error is
    raised again."""
    results = [None] * len(calls)
    errors = []

    def run(index):
        try:
            results[index] = calls[index]()
        except BaseException as error:  # noqa: B036 - handed to the caller's thread
            errors.append(error)

    threads = [threading.Thread(target=run, args=(index,)) for index in range(len(calls))]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    if errors:
        raise errors[0]
    return results


def make_door_file_for_port(host, node, user_number, minutes, on_for, com_port):
    caller = host.callers[user_number]
    door.make_host.write_door_file(
        os.path.join(node.node, "KVDOORS.DAT"), user_number, caller.name, baud_rate=38400,
        com_port=com_port, minutes=minutes, time_on=max(0, door.seconds_of_day() - on_for),
        dte_lock=True, max_baud=38400)


LOGS = (("d", "CALLER.LOG"), ("c", "KV", "DATA", "HEYSYSOP.LOG"))


class BothPcs(unittest.TestCase):
    """Cases that compare the two builds; skipped where QEMU or the FreeDOS
    floppy is missing."""

    def setUp(self):
        reason = machine.missing()
        if reason:
            self.skipTest(reason)

    def run_case(self, host, case, **node):
        """Runs `case` on both PCs and checks they agree in everything;
        returns the Linux outcome and node for the case's own checks."""
        return self.run_cases({"": (host, case, node)})[""]

    def run_cases(self, cases):
        """`cases`: {name: (host, case, node settings)}, run at the same
        time; each checked as a subtest; the Linux outcomes and nodes."""
        names = list(cases)
        results = in_parallel(*[lambda name=name: run_both(cases[name][0], cases[name][1],
                                                           **cases[name][2]) for name in names])
        checked = {}
        for name, ((linux, on_linux), (dos, on_dos), before) in zip(names, results):
            self.addCleanup(linux.remove)
            self.addCleanup(dos.remove)
            with self.subTest(name):
                self.check_same(linux, on_linux, dos, on_dos, before)
            checked[name] = (on_linux, linux)
        return checked

    def check_same(self, linux, on_linux, dos, on_dos, before):
        self.assertEqual(on_dos.exit_codes, on_linux.exit_codes)
        self.assertEqual(on_dos.received, on_linux.received)
        self.assertEqual(on_dos.console, on_linux.console)
        for row in range(1, 26):
            with self.subTest(screen_row=row):
                self.assertEqual(door.screen_row(on_dos.screen, row),
                                 door.screen_row(on_linux.screen, row))
        for log in LOGS:
            with self.subTest(log=log[-1]):
                self.assertEqual(door.without_stamps(dos.read(*log)),
                                 door.without_stamps(linux.read(*log)))
        self.assertEqual(host_files(linux), before)
        self.assertEqual(host_files(dos), before)

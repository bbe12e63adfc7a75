"""Cases of the door for both PCs, the Linux build and FreeDOS under QEMU,
and the test base that runs them and checks that the two agree byte for
byte: caller's bytes, console stream, exit codes, final screen, logs, and
a host tree left as it was."""

import unittest

import machine
from door_runs import FULL_DRIVE, FULL_LOG, in_parallel, run_both
from harness.comparison import CALLER_LOG, LOGS, screen_row, without_stamps
from harness.texts import MORE_PROMPT, SELECTION_PROMPT

REMOTE_ARGUMENTS = ("/LOG=" + CALLER_LOG,)
MORE_ANSWERS = [(MORE_PROMPT, b"\r")] * 6
SCAN_ALL = [(SELECTION_PROMPT, b"A")] + MORE_ANSWERS

ALT_F2 = (b"\0\x69", ("alt", "f2"))
SPACE = (b" ", ("spc",))
NUL = (b"\0\x03", ("ctrl", "2"))  # Ctrl-2 gives the NUL character, scan code 03h
LINE_FEED = (b"\n", ("ctrl", "ret"))  # Ctrl-Enter gives the LF character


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
    received, or None for no caller; `keys`: the (console text awaited,
    key) steps of each run; `port`: the caller's COM port; `uarts`: how many
    the PC has (COM1 to COM`port` unless given); `before`: DOS batch lines
    run ahead of the door; `variables`: the Linux environment that those
    lines stand for; `full_log`: the contents of E:\\CALLERS.LOG, on a
    drive with no room left (a tmpfs on Linux, which needs root);
    `read_only`: (drive, name) of files DOS sees as read-only and that
    nobody may change on Linux (which needs root)."""

    def __init__(self, arguments, script=None, keys=(), runs=1, port=1, uarts=None, before=(),
                 variables=None, timeout=60, full_log=None, read_only=()):
        self.arguments = list(arguments)
        self.script = script
        self.keys = list(keys)
        self.runs = runs
        self.port = port
        self.uarts = port if uarts is None else uarts
        self.before = list(before)
        self.variables = dict(variables or {})
        self.timeout = timeout
        self.full_log = full_log
        self.read_only = list(read_only)


def local_case(arguments, keys=(), before=(), variables=None, **settings):
    """A case at the console with no caller: the host's local-mode guard set
    on both PCs."""
    return Case(arguments, keys=keys, before=["SET QJ=ZAP", *before],
                variables={"QJ": "ZAP", **(variables or {})}, **settings)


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
        for (linux, _), (dos, _), _ in results:  # before any check can stop the test
            self.addCleanup(linux.remove)
            self.addCleanup(dos.remove)
        checked = {}
        for name, ((linux, on_linux), (dos, on_dos), before) in zip(names, results):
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
                self.assertEqual(screen_row(on_dos.screen, row),
                                 screen_row(on_linux.screen, row))
        for log in (*LOGS, (FULL_DRIVE.lower(), FULL_LOG)):
            with self.subTest(log=log[-1]):
                self.assertEqual(without_stamps(dos.read(*log)),
                                 without_stamps(linux.read(*log)))
        self.assertEqual(linux.tree_hashes(read_only=False), before)
        self.assertEqual(dos.tree_hashes(read_only=False), before)

"""Runs the real kvscan against a generated host tree and builds the bytes a
local scan must show, from the tree and the rules of the screen."""

import atexit
import hashlib
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

SOURCE_DIR = os.environ.get("KVSCAN_SOURCE_DIR",
                            os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))
sys.path.insert(0, os.path.join(SOURCE_DIR, "tools"))

from make_host import (DELETED, Caller, Conference, Host, Message, name_key,  # noqa: E402,F401
                       write_door_file)

LOCAL_ARGS = "/L /P=C:\\KV\\ /NOLOG"
LOCAL_LINE = b"<<<<<     Running this program locally     >>>>>\r\n"
BANNER = (b"\r\nKVSCAN - Kestovar Message Base Scan Utility - Version 1.2\r\n"
          b"by Arne Halvardson, Driftwood Lantern BBS (555) 362-0148\r\n")
SELECTION_PROMPT = b"MESSAGE SCAN SELECTION [A Q S] "
MORE_PROMPT = b"More: <S>top, <N>onStop, < ENTER > to continue? "
RULE = b"-" * 45 + b"\r\n"


def menu(queued_count):
    return (b"\r\nYou can scan for messages sent to you...\r\n\r\n"
            b"   <A>  Scan All Message Conferences\r\n"
            b"   <Q>  Scan %d Queued Conferences\r\n"
            b"   <S>  Skip Message Scan and continue...\r\n\r\n" % queued_count + SELECTION_PROMPT)


class Result:
    def __init__(self, out, code):
        self.out = out
        self.code = code


class Site:
    """A temporary directory with the host tree as drive C: (c/), the
    current directory (work/) and a log drive D: (logs/)."""

    def __init__(self, host=None):
        self.dir = tempfile.mkdtemp(prefix="kvscan-")
        atexit.register(shutil.rmtree, self.dir, True)
        self.c = os.path.join(self.dir, "c")
        self.work = os.path.join(self.dir, "work")
        self.logs = os.path.join(self.dir, "logs")
        for d in (self.c, self.work, self.logs):
            os.makedirs(d)
        if host is not None:
            host.write(self.c)

    def path(self, *parts):
        return os.path.join(self.c, "KV", *parts)

    def tree_hashes(self):
        """Every host file of the tree (the logs aside) and its hash; each
        is made read-only too, so a run that is not root could not write
        it either."""
        hashes = {}
        for folder, _, files in os.walk(os.path.join(self.c, "KV")):
            for name in files:
                if name.upper().endswith(".LOG"):
                    continue
                full = os.path.join(folder, name)
                os.chmod(full, 0o444)
                with open(full, "rb") as f:
                    hashes[os.path.relpath(full, self.c)] = hashlib.sha256(f.read()).hexdigest()
        return hashes

    def read(self, *parts):
        """A file below the site's directory, or None when there is none."""
        path = os.path.join(self.dir, *parts)
        if not os.path.exists(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def run(self, args=LOCAL_ARGS, dialogue=(), env=None, timeout=60, faketime=None,
            local=True, work=None):
        """Runs kvscan in work/ (or `work`); `dialogue` is a list of (text, key): each key
        is typed once its text has appeared on the console."""
        environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"),
                       "KVSCAN_DRIVE_C": self.c, "KVSCAN_DRIVE_D": self.logs}
        if local:
            environment["QJ"] = "ZAP"
        environment.update(env or {})
        command = [os.environ["KVSCAN_BIN"]] + args.split()
        if faketime:
            command = ["faketime", "-f", faketime] + command
            # The sanitizer runtime must not refuse the preloaded library.
            environment["ASAN_OPTIONS"] = "verify_asan_link_order=0"
        process = subprocess.Popen(command, cwd=work or self.work, env=environment,
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        out = bytearray()
        answered = 0
        pending = list(dialogue)
        deadline = time.monotonic() + timeout
        while True:
            if pending and pending[0][0] in out[answered:]:
                text, key = pending.pop(0)
                answered = out.index(text, answered) + len(text)
                try:
                    process.stdin.write(key)
                    process.stdin.flush()
                except BrokenPipeError:  # it ended; its output tells why
                    pending.clear()
                continue
            left = deadline - time.monotonic()
            if left <= 0:
                process.kill()
                process.wait()
                process.stdout.close()
                raise AssertionError("kvscan did not end; it showed:\n%r" % bytes(out))
            ready, _, _ = select.select([process.stdout], [], [], min(left, 1.0))
            if ready:
                chunk = os.read(process.stdout.fileno(), 65536)
                if not chunk:
                    break
                out += chunk
        code = process.wait()
        process.stdin.close()
        process.stdout.close()
        return Result(bytes(out), code)


class Screen:
    """The local console as a teletype of 80 columns, and the pause that
    counts line feeds, answered with `more_keys` in turn."""

    def __init__(self, more_keys=b""):
        self.out = bytearray()
        self.column = 1
        self.lines = 0
        self.non_stop = False
        self.stopped = False
        self.more_keys = list(more_keys)

    def write(self, text):
        for c in text:
            if c == 13:
                self.column = 1
            elif c == 8:
                self.column = max(1, self.column - 1)
            elif c not in (10, 7):
                self.column = 1 if self.column == 80 else self.column + 1
        self.out += text

    def counted(self, text):
        self.write(text)
        self.lines = (self.lines + text.count(b"\n")) % 256
        if self.lines >= 23:
            self.pause()
        return not self.stopped

    def pause(self):
        if self.non_stop:
            return
        self.write(MORE_PROMPT)
        key = bytes([self.more_keys.pop(0)]).upper() if self.more_keys else b" "
        self.non_stop = self.non_stop or key == b"N"
        self.stopped = self.stopped or key == b"S"
        self.write(b"\r" + b" " * 48 + b"\r")
        self.lines = 0


class Tally:
    """What the scan must find, worked out plainly from the tree."""

    def __init__(self, host, user, name, level, selection):
        key = name_key(name)
        caller = host.callers[user]
        self.counts = dict(total=0, new=0, queued=0, new_to_you=0, old_to_you=0, from_you=0)
        self.scanned, self.new_marks, self.old_marks = [], set(), set()
        self.conference_count = min(len(host.conferences), 255)
        self.queued_count = 0
        for n, conference in enumerate(host.conferences[:255], start=1):
            level_needed = conference.level if conference.level < 0x8000 else conference.level - 0x10000
            if not (level_needed == level if conference.exact else level_needed <= level):
                continue
            queued = n in caller.queued
            self.queued_count += queued
            self.counts["total"] += len(conference.messages)
            if selection == "Q" and not queued:
                continue
            self.scanned.append(n)
            last = conference.last_read[user]
            new = sum(1 for m in conference.messages if m.number > last and m.state != DELETED)
            self.counts["new"] += new
            self.counts["queued"] += new if queued else 0
            self.counts["from_you"] += sum(1 for m in conference.messages
                                           if m.from_key == key and m.state != DELETED)
            for m in conference.messages:
                if m.to_key != key or m.skip:
                    continue
                if m.old:
                    self.counts["old_to_you"] += 1
                    self.old_marks.add(n)
                else:
                    self.counts["new_to_you"] += 1
                    self.new_marks.add(n)


def number(value):
    text = "{:,}".format(value)
    return text.rjust(8).encode()


def expected_scan(tally, selection="A", forced=False, more_keys=b"", head=LOCAL_LINE):
    """The whole console of a local run that scans and ends normally."""
    screen = Screen(more_keys)
    screen.write(head + BANNER)
    if not forced:
        screen.write(menu(tally.queued_count) + selection.encode() + b"\r\n\r\n")
        if selection == "S":
            return bytes(screen.out)
    if tally.scanned:
        screen.write(b"\r\nSearching Queued Conference #" if selection == "Q"
                     else b"\r\nSearching Conference #")
        previous = b""
        for n in tally.scanned:
            screen.write(b"\b" * len(previous) + str(n).encode())
            previous = str(n).encode()
    screen.write(b"\r" + b" " * screen.column + b"\r")
    c = tally.counts
    screen.write(RULE + b" MESSAGE BASE STATISTICS\r\n\r\n")
    screen.write(b"     Total Messages Available: " + number(c["total"]) + b"\r\n")
    screen.write(b"           Total New Messages: " + number(c["new"]) + b"\r\n")
    if selection == "A":
        screen.write(b"          New Messages Queued: " + number(c["queued"]) + b"\r\n")
    screen.write(b"\r\n YOUR MESSAGE STATISTICS\r\n\r\n")
    screen.write(b"          New Messages To You: " + number(c["new_to_you"]) + b"\r\n")
    screen.write(b"          Old Messages To You: " + number(c["old_to_you"]) + b"\r\n")
    screen.write(b"            Messages From You: " + number(c["from_you"]) + b"\r\n")
    screen.write(RULE + b"\r\n")
    screen.lines = 14
    if write_lists(screen, tally) and screen.lines != 0:
        screen.pause()
    return bytes(screen.out)


def write_lists(screen, tally):
    lists = [(tally.new_marks, b"NEW mail in conference: ", True),
             (tally.old_marks, b"OLD Mail in conference: ", False)]
    for marks, label, every in lists:
        if not marks:
            continue
        first = True
        for n in range(1, tally.conference_count + 1):
            if (every or n in marks) and (first or screen.column > 70):
                first = False
                if screen.column > 70 and not screen.counted(b"\b\b \r\n"):
                    return False
                screen.write(label)
            if n in marks:
                screen.write(b"%d, " % n)
        if not screen.counted(b"\b\b \r\n"):
            return False
    if not screen.counted(b"\r\n"):
        return False
    c = tally.counts
    if c["new_to_you"] + c["old_to_you"] + c["from_you"] > 0:
        return (screen.counted(b"Use Option \"M\" to access the Message Menu... then \r\n") and
                screen.counted(b"Use Option \"Y\" on the Message Menu to read your messages...\r\n\r\n"))
    return True


def error_report(error_text, info):
    """What the caller reads when a host file fails."""
    return (b"\r\n\r\n\r\n\x07An unexpected error occurred during processing\r\n"
            b"Error type: " + error_text + b"\r\nError Info: " + info + b"\r\n"
            b"Sysop has been notified in the LOG file\r\n\r\n")

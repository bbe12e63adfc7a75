#!/usr/bin/env python3
"""The fault sweep: runs kvscan's scenarios with the N-th file call of one
kind failed once (tests/faults/fault_injection.c, preloaded), for every N or
once per call site, and prints how each run ended, per scenario, kind of call
and fault.

    tools/fault_sweep.sh               every N (the whole sweep, some minutes)
    tools/fault_sweep.sh --quick       each call site once per kind and fault

A run is judged against the same scenario without a fault:
  same      the same exit code, console, caller bytes and logs
  reported  another end with a documented exit code that says what failed
            (the fatal I/O line or the error report)
  silent    another end that says nothing new
  undocumented  an exit code the manual's table does not give
  crash     a signal or a sanitizer report
  hang      no end within the time-out
  host      a host file changed, or a file appeared outside the run's tree
  cut       a log line that is not whole
  unlogged  a fatal end of a file that is no log, without its entry in
            the alert log
  transient an EINTR, EAGAIN or short transfer that ended other than the
            run without it (they must change nothing)
A run that breaks several rules counts under the first of: crash, hang,
host, cut, undocumented, transient, silent, unlogged.
"""

import argparse
import concurrent.futures
import hashlib
import os
import random
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time

from harness.fast_clock import faketime_library, forget_fast_clock
from harness.texts import MORE_PROMPT, SELECTION_PROMPT
from make_host import generate, write_door_file

SOURCE_DIR = os.environ.get("KVSCAN_SOURCE_DIR",
                            os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..")))

KINDS = ["open", "read", "write", "lock", "stat", "close", "getcwd", "keyread", "screenwrite"]
FAULTS = ["EIO", "ENOSPC", "EACCES", "EINTR", "EAGAIN", "SHORT"]
TRANSIENT = {"EINTR", "EAGAIN", "SHORT"}
OUTCOMES = ["same", "reported", "silent", "undocumented", "crash", "hang", "host", "cut",
            "transient", "unlogged"]
FAILURES = ["crash", "hang", "host", "cut", "undocumented", "transient", "silent", "unlogged"]

DIALOGUE = [(SELECTION_PROMPT, b"A"), (MORE_PROMPT, b"N")]
RUN_SECONDS = 15
# The door's clock runs ten times as fast: its pauses (a broken door file's
# notice, the retries while a file is held) cost little.
FAST_CLOCK = "+0 x10"
# Each run's tree is made afresh, on a memory file system where there is one.
SCRATCH = "/dev/shm" if os.path.isdir("/dev/shm") else None

FATAL_TEXT = (rb"Unable to (?:open|read|write|close|seek in) \S+|"
              rb"Unable to (?:write to the local screen|read the local keyboard)")
FATAL_LINE = re.compile(rb"(?:" + FATAL_TEXT + rb"): \d+: [^\r\n]+")
# The error of a report or of the I/O check ("Error type: 5: Access denied").
ERROR_LINE = re.compile(rb"^(?:Error type: )?\d+: \S")
REPORT_LINE = re.compile(rb"An unexpected error occurred during processing|"
                         rb"Unable to load Kestovar System Files|"
                         rb"An unexpected I/O error has occurred|Unable to find [^\r\n]+")


def documented_codes():
    """The exit codes the manual's tables give: 0, 1, the I/O error codes
    whose row expects them, and the signals' codes."""
    codes = {0, 1, 130, 143}
    with open(os.path.join(SOURCE_DIR, "docs", "sysop.md"), encoding="utf-8") as manual:
        for row in manual:
            found = re.match(r"\| (\d+)(?:-(\d+))? \| `[^`]*` \| (.*) \|$", row)
            if found and "not expected" not in found.group(3):
                first = int(found.group(1))
                codes.update(range(first, int(found.group(2) or first) + 1))
    return codes


def source_texts():
    """The texts a log line may hold: the error report's steps (any text of
    the program) and the I/O error texts, from the program's sources."""
    steps, errors = set(), set()
    for folder, _, files in os.walk(os.path.join(SOURCE_DIR, "src")):
        for name in files:
            if not name.endswith(".cpp"):
                continue
            with open(os.path.join(folder, name), encoding="latin-1") as source:
                text = source.read()
            # Every text of the program may name an error report's step.
            steps.update(re.findall(r'"((?:[^"\\]|\\.)*)"', text))
            errors.update(re.findall(r'\{\d+, "([^"]*)"\}', text))
            errors.update(re.findall(r'const char \w+\[\] = "([^"]*)";', text))
    return steps, errors


class Scenario:
    """A host tree, the door's arguments and its caller: `remote` runs the
    caller on a TCP line (the door's COM1 is the connection, fd:3)."""

    def __init__(self, name, make_tree, args, remote=False, door=None, dialogue=DIALOGUE):
        self.name = name
        self.make_tree = make_tree
        self.args = args
        self.remote = remote
        self.door = door
        self.dialogue = dialogue


def sample_tree(c):
    shutil.copytree(os.path.join(SOURCE_DIR, "sample"), c, dirs_exist_ok=True)


def two_block_tree(c):
    # 2,600 entries in one conference: its index is read in two blocks.
    generate(7, 2600, 1, 4).write(c)


def remote_door(work):
    write_door_file(os.path.join(work, "KVDOORS.DAT"), 0, "Sysop", 999, baud_rate=2400,
                    com_port=1)


def broken_door(work):
    # A security level that is no number, a name with bytes of any value.
    path = os.path.join(work, "KVDOORS.DAT")
    write_door_file(path, 0, "Sysop", 999, baud_rate=2400, com_port=1)
    with open(path, "rb") as door:
        lines = door.read().split(b"\r\n")
    lines[10] = b"high"
    lines[2] = b"\xff\x00\x1b[2J"
    with open(path, "wb") as door:
        door.write(b"\r\n".join(lines))


LOGGED = "/P=C:\\KV\\ /LOG=D:\\CALLERS.LOG"
SCENARIOS = [
    Scenario("local", sample_tree, "/L " + LOGGED),
    Scenario("remote", sample_tree, LOGGED, remote=True, door=remote_door),
    Scenario("report", sample_tree, "/L /POS=3 " + LOGGED),
    Scenario("broken-door", sample_tree, LOGGED, remote=True, door=broken_door),
    Scenario("no-door", sample_tree, LOGGED, remote=True),
    Scenario("two-blocks", two_block_tree, "/L " + LOGGED),
]


def tree_files(top):
    """Every file below `top` and its hash."""
    files = {}
    for folder, _, names in os.walk(top):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, top)] = hashlib.sha256(f.read()).hexdigest()
    return files


def is_log(name):
    return name.upper().endswith(".LOG")


HOST_FILES = {}


def host_files(template):
    """The host files of a scenario's tree (its logs aside) and their hashes."""
    if template not in HOST_FILES:
        HOST_FILES[template] = {k: v for k, v in tree_files(template).items() if not is_log(k)}
    return HOST_FILES[template]


class Run:
    """One run of a scenario: its exit code (None after a time-out), console,
    caller bytes, standard error, logs, host files and the fault report."""

    def __init__(self, scenario, template, kind=None, n=0, fault=None, sites=False):
        self.scenario, self.kind, self.n, self.fault = scenario, kind, n, fault
        top = tempfile.mkdtemp(prefix="kvfault-", dir=SCRATCH)
        started = time.monotonic()
        try:
            self._run(top, template, sites)
        finally:
            shutil.rmtree(top, ignore_errors=True)
        self.seconds = time.monotonic() - started

    def _run(self, top, template, sites):
        c, work, logs = (os.path.join(top, d) for d in ("c", "work", "logs"))
        shutil.copytree(template, c)
        os.makedirs(work)
        os.makedirs(logs)
        if self.scenario.door:
            self.scenario.door(work)
        before = host_files(template)
        root_before = set(os.listdir("/"))
        report = os.path.join(top, "fault.report")
        environment = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "KVSCAN_DRIVE_C": c, "KVSCAN_DRIVE_D": logs,
            "ASAN_OPTIONS": "verify_asan_link_order=0:detect_leaks=0",
            "LD_PRELOAD": os.environ["KVSCAN_FAULTS_LIB"] + " " + faketime_library(),
            "FAKETIME": FAST_CLOCK,
            "KVFAULT_KIND": self.kind or "", "KVFAULT_N": str(self.n),
            "KVFAULT_FAULT": self.fault or "", "KVFAULT_ROOT": top, "KVFAULT_REPORT": report}
        if sites:
            environment["KVFAULT_SITES"] = os.path.join(top, "fault.sites")
        if not self.scenario.remote:
            environment["QJ"] = "ZAP"
        line = door_side = None
        if self.scenario.remote:
            line, door_side = connected_pair()
            environment["KVSCAN_COM1"] = "fd:%d" % door_side.fileno()
        process = subprocess.Popen(
            [os.environ["KVSCAN_BIN"]] + self.scenario.args.split(), cwd=work, env=environment,
            stdin=subprocess.DEVNULL if self.scenario.remote else subprocess.PIPE,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            pass_fds=(door_side.fileno(),) if door_side else ())
        if door_side:
            door_side.close()
        self.console, self.caller, self.errors, self.code = converse(
            process, line, self.scenario.dialogue)
        after = tree_files(c)
        self.host_changed = {k: v for k, v in after.items() if not is_log(k)} != before
        self.logs = {}
        for folder in (c, work, logs):
            for name, _ in tree_files(folder).items():
                if is_log(name):
                    with open(os.path.join(folder, name), "rb") as f:
                        self.logs[os.path.join(os.path.basename(folder), name)] = f.read()
        # Nothing but logs and local mode's door file is written, and nothing
        # outside the run's tree (a door that lost its directory and wrote
        # to the root, say).
        self.stray = [name for name in os.listdir(work) if not is_log(name)
                      and name != "KVDOORS.DAT"] + sorted(set(os.listdir("/")) - root_before)
        self.report = read_report(report)
        self.sites = []
        if sites:
            with open(os.path.join(top, "fault.sites")) as f:
                # "N SITE<tab>CALL DETAIL"
                self.sites = [(n, rest.partition("\t")[0], rest.partition("\t")[2])
                              for n, _, rest in (line.rstrip("\n").partition(" ") for line in f)]


def connected_pair():
    """Both ends of a TCP connection on 127.0.0.1: the caller's and the door's."""
    with socket.socket() as listener:
        listener.bind(("127.0.0.1", 0))
        listener.listen(1)
        caller = socket.create_connection(listener.getsockname())
        door, _ = listener.accept()
    return caller, door


def converse(process, line, dialogue):
    """Answers each prompt of `dialogue` once it has arrived, on the line or
    at the keyboard; the console, the caller's bytes, standard error and the
    exit code (None when the door did not end in time)."""
    import selectors
    pending = list(dialogue)
    console, caller, errors = bytearray(), bytearray(), bytearray()
    heard = caller if line else console
    answered = 0
    selector = selectors.DefaultSelector()
    selector.register(process.stdout, selectors.EVENT_READ, console)
    selector.register(process.stderr, selectors.EVENT_READ, errors)
    if line:
        line.setblocking(False)
        selector.register(line, selectors.EVENT_READ, caller)
    open_streams = 2
    deadline = time.monotonic() + RUN_SECONDS
    code = None
    while open_streams > 0:
        if pending and pending[0][0] in heard[answered:]:
            text, key = pending.pop(0)
            answered = heard.index(text, answered) + len(text)
            try:
                if line:
                    line.sendall(key)
                else:
                    process.stdin.write(key)
                    process.stdin.flush()
            except OSError:
                pending.clear()
            continue
        left = deadline - time.monotonic()
        if left <= 0:
            process.kill()
            break
        for key, _ in selector.select(min(left, 1.0)):
            try:
                chunk = os.read(key.fileobj.fileno(), 65536)
            except OSError:
                chunk = b""
            if chunk:
                key.data.extend(chunk)
                continue
            selector.unregister(key.fileobj)
            if key.fileobj is not line:
                open_streams -= 1
    status = process.wait()
    forget_fast_clock(process.pid)
    if open_streams == 0:
        code = status
    for stream in (process.stdin, process.stdout, process.stderr):
        if stream:
            stream.close()
    if line:
        line.close()
    return bytes(console), bytes(caller), bytes(errors), code


def read_report(path):
    report = {"calls": 0, "injected": 0, "what": ""}
    if os.path.exists(path):
        with open(path) as f:
            for row in f:
                key, _, value = row.rstrip("\n").partition(" ")
                report[key] = value if key == "what" else int(value or 0)
    return report


DIGITS = re.compile(rb"\d")


def normal(data):
    """Times and dates aside."""
    return DIGITS.sub(b"0", data)


def log_entries(logs):
    """Every line of the logs, wherever it went and however indented."""
    return sorted(normal(line.strip()) for data in logs.values() for line in data.splitlines())


class Judge:
    def __init__(self):
        self.codes = documented_codes()
        self.steps, self.errors = source_texts()

    def whole_line(self, line):
        """A log line as the program writes it: a warning's header, a step of
        the error report, its error, or the line of a fatal I/O end."""
        if re.fullmatch(rb"    .* issued warning on \d\d-\d\d-\d\d at \d\d:\d\d:\d\d "
                        rb"\( \d+ baud \)", line):
            return True
        entry = re.fullmatch(rb" *\.    (.*)", line)
        if not entry:
            return False
        text = entry.group(1).decode("latin-1")
        if text in self.steps or re.fullmatch(FATAL_TEXT, entry.group(1)):
            return True
        error = re.fullmatch(r"Error (?:\((\d+)\) )?(\d+): (.*)", text)
        return bool(error) and error.group(3) in self.errors

    def logs_whole(self, logs):
        for data in logs.values():
            data = data.rstrip(b"\x1a")
            if not data:
                continue
            if not data.endswith(b"\r\n"):
                return False
            if not all(self.whole_line(line) for line in data[:-2].split(b"\r\n")):
                return False
        return True

    def outcome(self, run, reference):
        if run.code is None:
            return "hang"
        if run.code < 0 or b"Sanitizer" in run.errors or b"runtime error" in run.errors:
            return "crash"
        if run.host_changed or run.stray:
            return "host"
        if not self.logs_whole(run.logs):
            return "cut"
        same = (run.code == reference.code and normal(run.console) == normal(reference.console)
                and normal(run.caller) == normal(reference.caller)
                and {k: normal(v) for k, v in run.logs.items()} ==
                {k: normal(v) for k, v in reference.logs.items()})
        if same:
            return "same"
        if run.code not in self.codes:
            return "undocumented"
        if run.fault in TRANSIENT:
            return "transient"
        said = set((run.console + run.caller + run.errors).splitlines())
        new = said - set((reference.console + reference.caller).splitlines())
        if any(FATAL_LINE.search(line) or REPORT_LINE.search(line) or ERROR_LINE.search(line)
               for line in new):
            return "reported" if alert_entries_made(run, new) else "unlogged"
        # A log that could not be written gave its entries to its fallback
        # (C:\PRIVATE.LOG, ALERT.LOG).
        if run.code == reference.code and run.console == reference.console and \
                normal(run.caller) == normal(reference.caller) and \
                log_entries(run.logs) == log_entries(reference.logs):
            return "reported"
        return "silent"


def alert_entries_made(run, said):
    """Whether the run's fatal end, among the lines `said`, has its entry in
    a log when its file is no log. A screen lost after the run's end (the
    last screen) keeps the run's exit code, and is only told of."""
    entries = {line.strip() for data in run.logs.values() for line in data.splitlines()}
    for line in said:
        failed = FATAL_LINE.search(line)
        if not failed:
            continue
        failure, _, error = failed.group(0).partition(b": ")
        if int(error.partition(b":")[0]) == run.code and not is_log(failure.decode("latin-1")) \
                and b".    " + failure not in entries:
            return False
    return True


def plan(counting, faults, quick):
    """The faulted runs of a scenario, from its counting runs (one per kind):
    every N counted with every fault, or with `quick` the first N of each
    call site once, the faults taken in turn."""
    runs = []
    for counted in counting:
        if quick:
            first = {}
            for n, site, _ in counted.sites:
                first.setdefault(site, int(n))
            runs += [(counted.kind, n, faults[i % len(faults)])
                     for i, n in enumerate(sorted(first.values()))]
        else:
            runs += [(counted.kind, n, fault)
                     for n in range(1, counted.report["calls"] + 1) for fault in faults]
    return runs


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--quick", action="store_true",
                        help="each call site once per kind, the faults taken in turn")
    parser.add_argument("--jobs", type=int, default=8)
    parser.add_argument("--scenarios", default=",".join(s.name for s in SCENARIOS))
    parser.add_argument("--kinds", default=",".join(KINDS))
    parser.add_argument("--faults", default=",".join(FAULTS))
    parser.add_argument("--show", type=int, default=3, help="runs to show for each failing outcome")
    args = parser.parse_args()
    chosen = [s for s in SCENARIOS if s.name in args.scenarios.split(",")]
    kinds, faults = args.kinds.split(","), args.faults.split(",")
    judge = Judge()
    table, shown = {}, {}
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="kvfault-trees-", dir=SCRATCH) as trees, \
            concurrent.futures.ProcessPoolExecutor(args.jobs) as pool:
        templates = {}
        for scenario in chosen:
            templates[scenario.name] = os.path.join(trees, scenario.name)
            scenario.make_tree(templates[scenario.name])
        references = {}
        for run in pool.map(run_job, [(s, templates[s.name]) for s in chosen]):
            if run.code is None or not judge.logs_whole(run.logs):
                print("%s: the run without a fault does not end cleanly (exit %r)"
                      % (run.scenario.name, run.code))
                return 2
            references[run.scenario.name] = run
        counting = list(pool.map(run_job, [(s, templates[s.name], kind, 0, None, args.quick)
                                           for s in chosen for kind in kinds]))
        work = [(s, templates[s.name]) + job for s in chosen
                for job in plan([c for c in counting if c.scenario.name == s.name], faults,
                                args.quick)]
        # The slow scenarios' runs spread over the workers.
        random.Random(1).shuffle(work)
        for run in pool.map(run_job, work, chunksize=4):
            result = judge.outcome(run, references[run.scenario.name])
            row = table.setdefault((run.scenario.name, run.kind, run.fault),
                                   dict.fromkeys(OUTCOMES, 0))
            row[result] += 1
            if result in FAILURES and len(shown.setdefault(result, [])) < args.show:
                shown[result].append(describe(run))
    print_table(table)
    print("%d runs in %.0f s" % (len(work), time.monotonic() - started))
    for result in FAILURES:
        for text in shown.get(result, []):
            print("%s: %s" % (result, text))
    return 1 if any(row[f] for row in table.values() for f in FAILURES) else 0


def run_job(job):
    return Run(*job)


def describe(run):
    last = (run.console + run.caller).rstrip().splitlines()[-3:]
    return "%s %s #%d %s (%s): exit %r after %.1f s, ends %r, standard error %r" % (
        run.scenario.name, run.kind, run.n, run.fault, run.report["what"], run.code, run.seconds,
        b" / ".join(last), run.errors[:200])


def table_order(item):
    (scenario, kind, fault), _ = item
    names = [s.name for s in SCENARIOS]
    return names.index(scenario), KINDS.index(kind), FAULTS.index(fault)


def print_table(table):
    header = ["scenario", "kind", "fault", "runs"] + OUTCOMES
    rows = [[s, k, f, str(sum(counts.values()))] + [str(counts[o]) for o in OUTCOMES]
            for (s, k, f), counts in sorted(table.items(), key=table_order)]
    totals = ["all", "", "", str(sum(int(r[3]) for r in rows))] + [
        str(sum(t[o] for t in table.values())) for o in OUTCOMES]
    widths = [max(len(r[i]) for r in rows + [header, totals]) for i in range(len(header))]
    for row in [header] + rows + [totals]:
        print("  ".join(cell.ljust(w) if i < 3 else cell.rjust(w)
                        for i, (cell, w) in enumerate(zip(row, widths))))


if __name__ == "__main__":
    sys.exit(main())

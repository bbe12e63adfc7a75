"""Runs a case of the door on the Linux build and on FreeDOS under QEMU,
against copies of the same host tree and node directory, at the same time,
and collects what each gave: the caller's bytes, the console stream, the
exit codes, the final 80 x 25 screen, and both drives after the run.

A case may run the door several times in one boot; its console keys and
exit codes are then those of every run in turn.
"""

import os
import shutil
import threading

import machine
from harness.caller import Typist
from harness.disk_faults import FILLER, full_disk, immutable
from harness.comparison import Outcome, caller_site, play_caller, run_linux


def dos_batch(case):
    lines = ["CLS", "A:\\CONCOPY.EXE", *case.before, "D:"]
    for run in range(1, case.runs + 1):
        # Every run starts on a clear screen, as each Linux run does.
        if run > 1:
            lines.append("CLS")
        lines += ["A:\\KVSCAN.EXE " + " ".join(case.arguments),
                  f"CALL A:\\CODE.BAT D:\\EXIT{run}.TXT"]
    return lines + ["A:\\SCRDUMP.EXE D:\\SCREEN.BIN"]


# The drive a case's `full_log` is on, and the log's name there; after the
# run it is in the node's directory under "e".
FULL_DRIVE = "E"
FULL_LOG = "CALLERS.LOG"


def full_drive(node):
    return os.path.join(node.dir, FULL_DRIVE.lower())


def node_drives(node):
    return {"C": node.c, "D": node.work}


def run_qemu(node, case):
    drives = node_drives(node)
    if case.full_log is not None:
        drives[FULL_DRIVE] = full_drive(node)
        os.makedirs(drives[FULL_DRIVE])
        with open(os.path.join(drives[FULL_DRIVE], FULL_LOG), "wb") as log:
            log.write(case.full_log)
    pc = machine.Machine(drives, serial_ports=case.uarts, full_drive=FULL_DRIVE,
                         read_only=case.read_only)
    try:
        pc.start(dos_batch(case))

        def type_key(key):
            try:
                pc.send_key(*key[1])
            except OSError:  # the PC has just ended
                pass

        typist = Typist(pc.console, lambda: pc.process.poll() is None, type_key)
        typing = threading.Thread(target=typist.play,
                                  args=(case.keys * case.runs, case.timeout * case.runs, False))
        typing.start()
        received = play_caller(case.script, lambda: pc.dial(case.port), case.timeout)
        status = pc.wait(timeout=case.timeout * case.runs + 30)
        typing.join()
        console = pc.console()
    finally:
        pc.remove()
    exit_codes = [take_exit_code(node, run) for run in range(1, case.runs + 1)]
    if exit_codes[-1] is None or status != exit_codes[-1] * 2 + 1:
        exit_codes.append(("QEMU status", status))  # the PC stopped before the batch's end
    return Outcome(received, console, exit_codes, node.read("d", "SCREEN.BIN"))


def run_on_linux(node, case):
    def run(variables):
        return run_linux(node, case.arguments, case.script, case.keys, case.runs, case.port,
                         variables, case.timeout)
    drives = node_drives(node)
    with immutable(*[os.path.join(drives[drive], name) for drive, name in case.read_only]):
        return run_with_full_log(node, case, run)


def run_with_full_log(node, case, run):
    if case.full_log is None:
        return run(case.variables)
    with full_disk(case.full_log, FULL_LOG) as disk:
        outcome = run({**case.variables, "KVSCAN_DRIVE_" + FULL_DRIVE: disk})
        shutil.copytree(disk, full_drive(node), ignore=shutil.ignore_patterns(FILLER))
    return outcome


def take_exit_code(node, run):
    """The exit code that run `run` left on D:, whose file then goes (the
    Linux node has none)."""
    text = node.read("d", f"EXIT{run}.TXT")
    if text is None:
        return None
    os.remove(os.path.join(node.work, f"EXIT{run}.TXT"))
    return int(text.strip())


def run_both(host, case, user_number=1, change=None, minutes=60, on_for=30, com_port=1,
             local=False):
    """Both builds on the same tree: ((linux node, outcome), (dos node,
    outcome), the host files before). `change` edits the tree first;
    a `local` run has no door file (the door writes its own). The
    caller logged on `on_for` seconds ago: the door on QEMU starts a few
    seconds after the Linux one, and half a minute keeps both in the same
    whole minute of the call."""
    linux = caller_site(host, user_number=user_number, minutes=minutes, on_for=on_for,
                        com_port=com_port)
    if local:
        os.remove(os.path.join(linux.work, "KVDOORS.DAT"))
    if change:
        change(linux)
    dos = linux.copy()
    before = linux.tree_hashes(read_only=False)
    try:
        on_linux, on_dos = in_parallel(lambda: run_on_linux(linux, case),
                                       lambda: run_qemu(dos, case))
    except BaseException:
        linux.remove()
        dos.remove()
        raise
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

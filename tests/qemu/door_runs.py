"""Runs a case of the door on the Linux build and on FreeDOS under QEMU,
against copies of the same host tree and node directory, at the same time,
and collects what each gave: the caller's bytes, the console stream, the
exit codes, the final 80 x 25 screen, and both drives after the run.

A case may run the door several times in one boot; its console keys and
exit codes are then those of every run in turn.
"""

import hashlib
import os
import subprocess
import threading
import time

import door
import dosbox
import machine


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
        port = dosbox.free_port()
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
        # Every run starts on a clear screen, as each Linux run does.
        if run > 1:
            lines.append("CLS")
        lines += ["A:\\KVSCAN.EXE " + " ".join(case.arguments),
                  f"CALL A:\\CODE.BAT D:\\EXIT{run}.TXT"]
    return lines + ["A:\\SCRDUMP.EXE D:\\SCREEN.BIN"]


def run_qemu(node, case):
    pc = machine.Machine({"C": node.tree, "D": node.node}, serial_ports=case.uarts)
    try:
        pc.start(dos_batch(case))

        def type_key(_, names):
            try:
                pc.send_key(*names)
            except OSError:  # the PC has just ended
                pass

        typist = threading.Thread(target=play_keys, args=(
            case.keys * case.runs, pc.console, type_key, case.timeout * case.runs,
            lambda: pc.process.poll() is None))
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


def run_both(host, case, user_number=1, change=None, minutes=60, on_for=30, com_port=1,
             local=False):
    """Both builds on the same tree: ((linux node, outcome), (dos node,
    outcome), the host files before). `change` edits the tree first;
    a `local` run has no door file (the door writes its own). The
    caller logged on `on_for` seconds ago: the door on QEMU starts a few
    seconds after the Linux one, and half a minute keeps both in the same
    whole minute of the call."""
    linux = door.Node.for_caller(host, user_number=user_number, minutes=minutes, on_for=on_for,
                                 com_port=com_port)
    if local:
        os.remove(os.path.join(linux.node, "KVDOORS.DAT"))
    if change:
        change(linux)
    dos = linux.copy()
    before = host_files(linux)
    try:
        on_linux, on_dos = in_parallel(lambda: run_linux(linux, case),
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

#!/usr/bin/env python3
"""Makes the screen pictures of the manual and README from real runs of
kvscan on the bundled sample host: the screen dumps docs/images/*.dump and
their PNGs (tools/screen_png.py, run by /usr/bin/python3 for its imaging
library).

  local_scan     the local screen after a local scan (QJ=ZAP, /L)
  remote_local   the local screen of a remote call, with its status rows
  remote_caller  what the caller of that call sees (tools/teletype_dump.py)

Usage: make_pictures.py [OUT_DIR]   (default docs/images)
The kvscan binary is $KVSCAN_BIN, or build/release/kvscan, built first."""

import os
import select
import socket
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))

from make_host import write_door_file  # noqa: E402
from teletype_dump import screen_of  # noqa: E402

SELECTION_PROMPT = b"MESSAGE SCAN SELECTION [A Q S] "
MORE_PROMPT = b"More: <S>top, <N>onStop, < ENTER > to continue? "
# The caller answers the menu with A and every pause with Enter.
DIALOGUE = [(SELECTION_PROMPT, b"A")] + [(MORE_PROMPT, b"\r")] * 8
REMOTE_CALLER = (3, "Carol Pemberton")
TIMEOUT = 60


def kvscan_binary():
    if os.environ.get("KVSCAN_BIN"):
        return os.path.abspath(os.environ["KVSCAN_BIN"])
    build = os.path.join(ROOT, "build", "release")
    subprocess.run(["cmake", "-S", ROOT, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
                    "-DBUILD_TESTING=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "-j%d" % os.cpu_count(), "--target", "kvscan"],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(build, "kvscan")


def environment(dump, **more):
    settings = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"),
                "KVSCAN_DRIVE_C": os.path.join(ROOT, "sample"), "KVSCAN_SCREEN_DUMP": dump}
    settings.update(more)
    return settings


def converse(read, send, until=None):
    """Reads with `read` (None: nothing yet) until it gives b"" or `until`
    has arrived, sending the key of each (text, key) of the dialogue once
    its text has arrived; returns every byte read."""
    received, dialogue, answered = b"", list(DIALOGUE), 0
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        if until and until in received:
            return received
        if dialogue and dialogue[0][0] in received[answered:]:
            text, key = dialogue.pop(0)
            answered = received.index(text, answered) + len(text)
            send(key)
            continue
        chunk = read()
        if chunk == b"":
            return received
        received += chunk or b""
    raise SystemExit("kvscan did not end within %d seconds" % TIMEOUT)


def local_scan(kvscan, work, dump):
    process = subprocess.Popen([kvscan, "/L", "/P=C:\\KV\\", "/NOLOG"], cwd=work,
                               env=environment(dump, QJ="ZAP"),
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE)

    def read():
        ready, _, _ = select.select([process.stdout], [], [], 1.0)
        return os.read(process.stdout.fileno(), 65536) if ready else None

    def send(key):
        process.stdin.write(key)
        process.stdin.flush()

    converse(read, send)
    process.stdin.close()
    if process.wait() != 0:
        raise SystemExit("the local scan ended with exit code %d" % process.returncode)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def call(port):
    deadline = time.monotonic() + TIMEOUT
    while True:
        try:
            return socket.create_connection(("127.0.0.1", port), timeout=1)
        except OSError:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.02)


def receive(line):
    """What arrived on the socket `line`: None when nothing came within
    its time-out, b"" at its end."""
    try:
        return line.recv(65536)
    except socket.timeout:
        return None


def remote_call(kvscan, work, dump, hang_up_at=None):
    """A caller on COM1 at 2400 baud, who hangs up a moment after
    `hang_up_at` has arrived (the door's key wait draws the status rows
    meanwhile); returns the bytes the caller got."""
    user, name = REMOTE_CALLER
    # Logged on half a minute ago for an hour: the status row says 60
    # minutes left for the next half minute.
    now = time.localtime()
    logged_on = (now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec - 30) % 86400
    write_door_file(os.path.join(work, "KVDOORS.DAT"), user, name, baud_rate=2400, com_port=1,
                    minutes=60, time_on=logged_on)
    port = free_port()
    process = subprocess.Popen([kvscan, "/NOLOG"], cwd=work, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL,
                               env=environment(dump, KVSCAN_COM1="listen:127.0.0.1:%d" % port))
    with call(port) as line:
        received = converse(lambda: receive(line), line.sendall, hang_up_at)
        if hang_up_at:
            time.sleep(0.5)
    if process.wait(TIMEOUT) != 0:
        raise SystemExit("the remote call ended with exit code %d" % process.returncode)
    return received


def make_png(dump):
    subprocess.run(["/usr/bin/python3", os.path.join(ROOT, "tools", "screen_png.py"), dump,
                    dump[:-len(".dump")] + ".png"], check=True)


def main():
    out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "docs", "images"))
    os.makedirs(out, exist_ok=True)
    kvscan = kvscan_binary()

    def path(name):
        return os.path.join(out, name + ".dump")

    with tempfile.TemporaryDirectory() as work:
        local_scan(kvscan, work, path("local_scan"))
    with tempfile.TemporaryDirectory() as work:
        received = remote_call(kvscan, work, os.path.join(work, "screen.dump"))
    # A hang-up leaves the status rows on the local screen (a normal end
    # puts back the rows they covered): the caller hangs up at the menu.
    with tempfile.TemporaryDirectory() as work:
        remote_call(kvscan, work, path("remote_local"), hang_up_at=SELECTION_PROMPT)
    with open(path("remote_caller"), "wb") as f:
        f.write(screen_of(received))
    for name in ("local_scan", "remote_local", "remote_caller"):
        make_png(path(name))


if __name__ == "__main__":
    main()

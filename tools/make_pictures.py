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
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
# Run by hand: the test harness beside the tools (CMake gives the tests the
# same path).
sys.path.append(os.path.join(ROOT, "tests"))

from harness.caller import Caller  # noqa: E402
from harness.node import node_environment, run_to_end  # noqa: E402
from harness.ports import free_port  # noqa: E402
from harness.texts import SELECTION_PROMPT, scan_all  # noqa: E402
from make_host import write_door_file  # noqa: E402
from teletype_dump import screen_of  # noqa: E402

# The caller answers the menu with A and every pause with Enter.
DIALOGUE = scan_all(8)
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
    return node_environment(os.path.join(ROOT, "sample"), KVSCAN_SCREEN_DUMP=dump, **more)


def local_scan(kvscan, work, dump):
    result = run_to_end([kvscan, "/L", "/P=C:\\KV\\", "/NOLOG"], work,
                        environment(dump, QJ="ZAP"), DIALOGUE, TIMEOUT)
    if result.code != 0:
        raise SystemExit("the local scan ended with exit code %d" % result.code)


def remote_call(kvscan, work, dump, script=DIALOGUE, linger=0.0):
    """A caller on COM1 at 2400 baud who plays `script` (hanging up at a
    step whose key is None, `linger` seconds after its text: the door's
    key wait draws the status rows meanwhile); returns the bytes the
    caller got."""
    user, name = REMOTE_CALLER
    # Logged on half a minute ago for an hour: the status row says 60
    # minutes left for the next half minute.
    now = time.localtime()
    logged_on = (now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec - 30) % 86400
    write_door_file(os.path.join(work, "KVDOORS.DAT"), user, name, baud_rate=2400, com_port=1,
                    minutes=60, time_on=logged_on)
    with free_port() as port:
        process = subprocess.Popen(
            [kvscan, "/NOLOG"], cwd=work, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            env=environment(dump, KVSCAN_COM1="listen:127.0.0.1:%d" % port.number))
        caller = Caller.dial(port.number, TIMEOUT)
        if not caller.play(script, TIMEOUT, linger=linger):
            raise SystemExit("kvscan did not end within %d seconds" % TIMEOUT)
        caller.close()
        if process.wait(TIMEOUT) != 0:
            raise SystemExit("the remote call ended with exit code %d" % process.returncode)
    return bytes(caller.received)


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
        remote_call(kvscan, work, path("remote_local"), [(SELECTION_PROMPT, None)], linger=0.5)
    with open(path("remote_caller"), "wb") as f:
        f.write(screen_of(received))
    for name in ("local_scan", "remote_local", "remote_caller"):
        make_png(path(name))


if __name__ == "__main__":
    main()

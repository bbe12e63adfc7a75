#!/usr/bin/env python3
"""The caller's line: how fast the door sends to a TCP caller while it
lists, and how much CPU it uses while the caller sits at the menu.

1. Sustained listing rate: `line_throughput` sends 20,000 lines of a mail
   list with WriteBoth to COM1 on `listen:`, this script being the caller;
   characters received over the time from the first to the last, median of
   the runs, against the 11,520 characters per second of a 115200-bit/s line
   (10 bits a character).
2. A whole remote run of kvscan on a tree of 255 conferences with new and
   old mail to the caller in each: the time from the menu answer to the end
   of the run, and the characters of that part.
3. Idle: kvscan waits at the menu with the caller connected and silent; the
   CPU time it takes over 10 s as a share of one core.
4. Junk at the menu: the caller sends keys the menu ignores at the 11,520 a
   second of a 115,200-bit/s line (a tenth of a second's worth every tenth
   of a second); the CPU time over 10 s as a share of one core, with the
   status rows and with /NOLABELS.
"""

import argparse
import itertools
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
# Run by hand: the tools and the test harness (CMake gives the tests the
# same path).
sys.path += [os.path.join(ROOT, "tools"), os.path.join(ROOT, "tests")]

import bench_tools  # noqa: E402
import make_host  # noqa: E402
from harness.caller import Caller  # noqa: E402
from harness.node import node_environment  # noqa: E402
from harness.ports import free_port  # noqa: E402

LINE_RATE = 115200 / 10  # characters per second of a 115200-bit/s line
LISTING_GOAL = 700000  # characters per second at least
MENU = b"MESSAGE SCAN SELECTION [A Q S] "
MORE = b"More: "
# Keys the menu ignores (none of A, Q, S, Enter, NUL, XON or XOFF).
JUNK = (b"bcdefghijklmnoprtuvwxyz0123456789" * 35)[:int(LINE_RATE / 10)]


def site():
    root = tempfile.mkdtemp(prefix="kvscan-line-bench-")
    tree, work = os.path.join(root, "c"), os.path.join(root, "work")
    os.makedirs(tree)
    os.makedirs(work)
    conferences = [make_host.Conference(0, False, [make_host.Message(1, to="Sysop"),
                                                   make_host.Message(2, to="Sysop", old=True)],
                                        last_read=[1]) for _ in range(255)]
    make_host.Host(conferences, [make_host.Caller("Sysop")]).write(tree)
    now = time.localtime()
    make_host.write_door_file(os.path.join(work, "KVDOORS.DAT"), 0, "Sysop", baud_rate=115200,
                              com_port=1, time_on=now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec)
    return tree, work


def start(binary, tree, work, arguments=("/NOLOG",)):
    """`binary` with COM1 on a port of its own, and its caller; the port is
    held until the caller is connected."""
    with free_port() as port:
        environment = node_environment(tree, KVSCAN_COM1="listen:127.0.0.1:%d" % port.number)
        process = subprocess.Popen([binary] + list(arguments), cwd=work, env=environment,
                                   stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
        return process, Caller.dial(port.number)


def receive_to_end(process, caller, steps=()):
    """Reads until the door ends the connection, answering `steps`.
    Returns the time of the end."""
    caller.play(steps, timeout=600)
    ended = time.perf_counter()
    process.wait()
    caller.close()
    return ended


def sustained_listing(throughput, work, lines):
    """Characters per second of a long list, first to last character."""
    process, caller = start(throughput, work, work, arguments=(str(lines),))
    caller.read_until(b"\r\n")  # the first line
    began = time.perf_counter()
    first = len(caller.received)
    ended = receive_to_end(process, caller)
    return (len(caller.received) - first) / (ended - began)


def whole_run(binary, tree, work):
    """Characters after the menu answer and the seconds to the end."""
    process, caller = start(binary, tree, work)
    caller.answer([(MENU, b"A")])
    began = time.perf_counter()
    answered_at = len(caller.received)
    ended = receive_to_end(process, caller, itertools.repeat((MORE, b"N")))
    return len(caller.received) - answered_at, ended - began


def send_junk(caller, stop):
    due = time.monotonic()
    while not stop.is_set():
        caller.send(JUNK)
        due += 0.1
        stop.wait(max(due - time.monotonic(), 0))


def idle_share(binary, tree, work, seconds, junk=False, arguments=("/NOLOG",)):
    """The share of a core kvscan takes at the menu over `seconds`, the
    caller silent or sending junk at line rate."""
    process, caller = start(binary, tree, work, arguments)
    caller.read_until(MENU)
    stop = threading.Event()
    sender = threading.Thread(target=send_junk, args=(caller, stop))
    if junk:
        sender.start()
    time.sleep(1)
    ticks = os.sysconf("SC_CLK_TCK")

    def used():
        with open("/proc/%d/stat" % process.pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])

    before = used()
    time.sleep(seconds)
    share = 100.0 * (used() - before) / ticks / seconds
    stop.set()
    if junk:
        sender.join()
    process.kill()
    process.wait()
    caller.close()
    return share


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--idle-seconds", type=int, default=10)
    parser.add_argument("--lines", type=int, default=20000, help="lines of the sustained listing")
    parser.add_argument("--build-dir", help="a configured build directory to build in")
    options = parser.parse_args()
    binary, throughput = bench_tools.build(["kvscan", "line_throughput"], options.build_dir)
    tree, work = site()
    rates = [sustained_listing(throughput, work, options.lines) for _ in range(options.runs)]
    rate = statistics.median(rates)
    print("listing: median %.0f characters/s over %d runs of %d lines (min %.0f, max %.0f)"
          % (rate, options.runs, options.lines, min(rates), max(rates)))
    print("         %.1f times a 115200-bit/s line (target: at least 10)" % (rate / LINE_RATE))
    bench_tools.report_rate("listing through a TCP line", rate, LISTING_GOAL, "characters/s")
    runs = [whole_run(binary, tree, work) for _ in range(options.runs)]
    print("whole run after the menu: median %d characters in %.1f ms"
          % (statistics.median(c for c, _ in runs), 1000 * statistics.median(s for _, s in runs)))
    print("idle at the menu: %.2f%% of one core over %d s (target: under 2%%)"
          % (idle_share(binary, tree, work, options.idle_seconds), options.idle_seconds))
    for label, arguments in (("", ("/NOLOG",)), (" (/NOLABELS)", ("/NOLOG", "/NOLABELS"))):
        print("junk at the menu at line rate%s: %.2f%% of one core over %d s (target: at most 5%%)"
              % (label, idle_share(binary, tree, work, options.idle_seconds, True, arguments),
                 options.idle_seconds))


if __name__ == "__main__":
    main()

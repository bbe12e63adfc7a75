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
"""

import argparse
import os
import select
import socket
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import make_host  # noqa: E402

LINE_RATE = 115200 / 10  # characters per second of a 115200-bit/s line
MENU = b"MESSAGE SCAN SELECTION [A Q S] "
MORE = b"More: "


def build():
    release = os.path.join(ROOT, "build", "release")
    subprocess.run(["cmake", "-S", ROOT, "-B", release, "-DCMAKE_BUILD_TYPE=Release",
                    "-DBUILD_TESTING=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", release, "-j", str(os.cpu_count()), "--target", "kvscan",
                    "line_throughput"], check=True, stdout=subprocess.DEVNULL)
    return os.path.join(release, "kvscan"), os.path.join(release, "line_throughput")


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
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    environment = {"PATH": os.environ["PATH"], "KVSCAN_DRIVE_C": tree,
                   "KVSCAN_COM1": "listen:127.0.0.1:%d" % port}
    process = subprocess.Popen([binary] + list(arguments), cwd=work, env=environment,
                               stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
    while True:
        try:
            return process, socket.create_connection(("127.0.0.1", port))
        except OSError:
            time.sleep(0.005)


def read_until(caller, received, text):
    while text not in received:
        received += caller.recv(65536)


def receive_to_end(process, caller, received, answer=None):
    """Reads until the door ends the connection; `answer` may reply to what
    has come. Returns the time of the last block."""
    while True:
        block = caller.recv(65536)
        if not block:
            break
        received += block
        ended = time.perf_counter()
        if answer:
            answer(received)
    process.wait()
    caller.close()
    return ended


def sustained_listing(throughput, work):
    """Characters per second of a long list, first to last character."""
    process, caller = start(throughput, work, work, arguments=())
    received = bytearray(caller.recv(65536))
    began = time.perf_counter()
    first = len(received)
    ended = receive_to_end(process, caller, received)
    return (len(received) - first) / (ended - began)


def whole_run(binary, tree, work):
    """Characters after the menu answer and the seconds to the end."""
    process, caller = start(binary, tree, work)
    received = bytearray()
    read_until(caller, received, MENU)
    caller.sendall(b"A")
    began = time.perf_counter()
    answered_at = len(received)

    def answer_more(text):
        # Each answered prompt is wiped with CR and 48 spaces.
        if MORE in text[-200:] and text.count(MORE) > text.count(b"\r" + b" " * 48):
            caller.sendall(b"N")

    ended = receive_to_end(process, caller, received, answer_more)
    return len(received) - answered_at, ended - began


def idle_share(binary, tree, work, seconds):
    process, caller = start(binary, tree, work)
    received = bytearray()
    read_until(caller, received, MENU)
    time.sleep(1)
    ticks = os.sysconf("SC_CLK_TCK")

    def used():
        with open("/proc/%d/stat" % process.pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])

    before = used()
    time.sleep(seconds)
    share = 100.0 * (used() - before) / ticks / seconds
    process.kill()
    process.wait()
    caller.close()
    return share


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=9)
    parser.add_argument("--idle-seconds", type=int, default=10)
    options = parser.parse_args()
    binary, throughput = build()
    tree, work = site()
    rates = [sustained_listing(throughput, work) for _ in range(options.runs)]
    rate = statistics.median(rates)
    print("listing: median %.0f characters/s over %d runs of 20,000 lines (min %.0f, max %.0f)"
          % (rate, options.runs, min(rates), max(rates)))
    print("         %.1f times a 115200-bit/s line (target: at least 10)" % (rate / LINE_RATE))
    runs = [whole_run(binary, tree, work) for _ in range(options.runs)]
    print("whole run after the menu: median %d characters in %.1f ms"
          % (statistics.median(c for c, _ in runs), 1000 * statistics.median(s for _, s in runs)))
    print("idle at the menu: %.2f%% of one core over %d s (target: under 2%%)"
          % (idle_share(binary, tree, work, options.idle_seconds), options.idle_seconds))


if __name__ == "__main__":
    main()

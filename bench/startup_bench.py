#!/usr/bin/env python3
"""Start-up: from the exec of the door to its banner at a caller on a TCP
line, against a minimal C program (bench/startup_anchor.c) that reads the
same three files (the door file, the node file and the system file) and
sends the same banner. Both get the caller's socket as descriptor 3
(`KVSCAN_COM1=fd:3`) and are started with posix_spawn; warm cache, pinned,
medians of alternating runs.
"""

import argparse
import os
import signal
import socket
import statistics
import time

import bench_tools
import line_bench

BANNER_END = b"(555) 362-0148\r\n"


def connected_pair():
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(1)
    caller = socket.create_connection(listener.getsockname())
    door, _ = listener.accept()
    listener.close()
    return caller, door


def time_to_banner(argv, environment, work, cpu, banner=None):
    """Seconds from the spawn to the last byte of the banner at the caller;
    the banner that came (the door's own, when `banner` is None)."""
    caller, door = connected_pair()
    actions = [(os.POSIX_SPAWN_DUP2, door.fileno(), 3),
               (os.POSIX_SPAWN_OPEN, 0, os.devnull, os.O_RDONLY, 0),
               (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0)]
    previous = os.getcwd(), os.sched_getaffinity(0)
    os.chdir(work)
    try:
        # The child inherits the CPU (no taskset between: its own exec
        # would count); this script waits on another one.
        if cpu is not None:
            os.sched_setaffinity(0, {cpu})
        began = time.perf_counter()
        pid = os.posix_spawn(argv[0], argv, environment, file_actions=actions)
    finally:
        os.chdir(previous[0])
        os.sched_setaffinity(0, previous[1] - {cpu} or previous[1])
    door.close()
    received = b""
    while (banner or BANNER_END) not in received:
        block = caller.recv(65536)
        if not block:
            raise RuntimeError("the line closed before the banner: %r" % received)
        received += block
    elapsed = time.perf_counter() - began
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    caller.close()
    return elapsed, received[:received.index(banner or BANNER_END) + len(banner or BANNER_END)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runs", type=int, default=31)
    parser.add_argument("--cpu", type=int, default=2, help="the CPU every run is pinned to (taskset)")
    parser.add_argument("--build-dir", help="a configured build directory to build in")
    args = parser.parse_args()
    binary, anchor = bench_tools.build(["kvscan", "startup_anchor"], args.build_dir)
    tree, work = line_bench.site()
    environment = {"PATH": os.environ["PATH"], "KVSCAN_DRIVE_C": tree, "KVSCAN_COM1": "fd:3"}
    door = [binary, "/NOLOG"]
    _, banner = time_to_banner(door, environment, work, args.cpu)
    files = [os.path.join(tree, "KV", "KVNODE.DAT"), os.path.join(tree, "KV", "DATA", "KVSYSTEM.DAT")]
    plain = [anchor] + files + [banner.decode("latin-1")]
    kvscan, minimal = [], []
    for _ in range(args.runs):
        minimal.append(time_to_banner(plain, environment, work, args.cpu, banner)[0])
        kvscan.append(time_to_banner(door, environment, work, args.cpu)[0])
    bench_tools.report("start-up to the banner", "minimal C program", statistics.median(minimal),
                       statistics.median(kvscan), 2.0)


if __name__ == "__main__":
    main()

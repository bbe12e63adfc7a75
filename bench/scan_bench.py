#!/usr/bin/env python3
"""The cost of a full scan against reading the same files raw.

For each size a tree of 255 conferences is generated; the full scan (choice
A, forced) of the local caller is timed against `cat` of the same index and
last-read files to /dev/null, warm cache, median of several runs. Prints a
table with the ratio, the time per million entries and kvscan's peak memory.
"""

import argparse
import itertools
import os
import statistics
import subprocess
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
# Run by hand: the tools and the test harness (CMake gives the tests the
# same path).
sys.path += [os.path.join(ROOT, "tools"), os.path.join(ROOT, "tests")]

import make_host  # noqa: E402
from harness.caller import Caller  # noqa: E402
from harness.node import node_environment  # noqa: E402

MORE = b"More: "


def build():
    release = os.path.join(ROOT, "build", "release")
    subprocess.run(["cmake", "-S", ROOT, "-B", release, "-DCMAKE_BUILD_TYPE=Release",
                    "-DBUILD_TESTING=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", release, "-j", str(os.cpu_count()), "--target", "kvscan"],
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(release, "kvscan")


def raw_files(tree):
    messages = os.path.join(tree, "KV", "MSGS")
    return sorted(os.path.join(messages, name) for name in os.listdir(messages)
                  if name.endswith((".IDX", ".LMR")))


def time_cat(files):
    began = time.perf_counter()
    subprocess.run(["cat"] + files, stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - began


def peak_memory(pid):
    """The process's peak resident size in KiB (VmHWM). Read while kvscan
    waits at a prompt: the resource usage of a child forked from this
    Python would count the parent's pages too."""
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


class MeasuringSysop(Caller):
    """Answers the scan's prompts at its console, reading its peak memory
    at each."""

    def __init__(self, process):
        super().__init__(process.stdout.fileno(), process.stdin.fileno())
        self.pid = process.pid
        self.peak = 0

    def send(self, key):
        self.peak = max(self.peak, peak_memory(self.pid))
        super().send(key)


def time_scan(binary, tree, work):
    """One forced scan; every "More" prompt is answered with N. Returns the
    seconds and the peak resident size in KiB."""
    began = time.perf_counter()
    process = subprocess.Popen([binary, "/L", "/P=C:\\KV\\", "/NOLOG", "/FORCE"], cwd=work,
                               env=node_environment(tree, QJ="ZAP"), stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE)
    sysop = MeasuringSysop(process)
    if not sysop.play(itertools.repeat((MORE, b"N")), timeout=60):
        process.kill()
        raise RuntimeError("kvscan did not end")
    process.wait()
    elapsed = time.perf_counter() - began
    out = bytes(sysop.received)
    if process.returncode != 0 or b"MESSAGE BASE STATISTICS" not in out:
        raise RuntimeError("the scan failed: %r" % out[-400:])
    return elapsed, sysop.peak


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--sizes", default="10000,100000,1000000")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--callers", type=int, default=500)
    parser.add_argument("--dir", default="/tmp/kvscan-bench")
    parser.add_argument("--binary", help="a kvscan to measure instead of building one")
    args = parser.parse_args()
    binary = args.binary or build()
    print("| entries | cat (ms) | scan (ms) | scan / cat | scan ms per 1M entries | peak RSS (KiB) |")
    print("|---:|---:|---:|---:|---:|---:|")
    for size in (int(s) for s in args.sizes.split(",")):
        tree = os.path.join(args.dir, str(size))
        work = os.path.join(args.dir, "work")
        os.makedirs(work, exist_ok=True)
        if not os.path.exists(os.path.join(tree, "KV", "KVNODE.DAT")):
            make_host.generate(42, size, 255, args.callers).write(tree)
        files = raw_files(tree)
        time_cat(files)
        time_scan(binary, tree, work)  # warm the cache and the binary
        cats = [time_cat(files) for _ in range(args.runs)]
        scans = [time_scan(binary, tree, work) for _ in range(args.runs)]
        cat = statistics.median(cats)
        scan = statistics.median(s for s, _ in scans)
        peak = max(m for _, m in scans)
        print("| %d | %.1f | %.1f | %.2f | %.0f | %d |" % (
            size, cat * 1000, scan * 1000, scan / cat, scan * 1000 * 1e6 / size, peak))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The cost of a full scan against reading the same files raw.

For each size a tree of 255 conferences and 500 callers is written
(bench/bench_tree.py), with about 95 mails to the local caller in a
million entries: the scan at the cost of reading the index (the mail-heavy
scan is bench/mail_bench.py). The full scan (choice A, forced) is timed
against `cat` of the same index and last-read files to /dev/null, warm
cache, pinned, medians of alternating runs. Prints a table with the ratio,
the time per million entries and kvscan's peak memory.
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

import bench_tools  # noqa: E402
import bench_tree  # noqa: E402
import make_host  # noqa: E402
from harness.caller import Caller  # noqa: E402
from harness.node import node_environment  # noqa: E402

MORE = b"More: "
# The share of the entries that are mails to the caller.
MAIL_SHARE = 95e-6


def build(build_dir=None):
    return bench_tools.build(["kvscan"], build_dir)[0]


def raw_files(tree):
    messages = os.path.join(tree, "KV", "MSGS")
    return sorted(os.path.join(messages, name) for name in os.listdir(messages)
                  if name.endswith((".IDX", ".LMR")))


def time_cat(files, cpu=None):
    return bench_tools.seconds(bench_tools.pinned(["cat"] + files, cpu), stdout=subprocess.DEVNULL)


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


def time_scan(binary, tree, work, cpu=None):
    """One forced scan; every "More" prompt is answered with N. Returns the
    seconds and the peak resident size in KiB."""
    began = time.perf_counter()
    command = bench_tools.pinned([binary, "/L", "/P=C:\\KV\\", "/NOLOG", "/FORCE"], cpu)
    process = subprocess.Popen(command, cwd=work,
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
    parser.add_argument("--sizes", default="1000000,4000000")
    bench_tools.add_tree_arguments(parser)
    args = parser.parse_args()
    binary, = bench_tools.measured_builds(args)
    rows, lines = [], []
    for size in (int(s) for s in args.sizes.split(",")):
        tree = bench_tree.tree(args.dir, size, MAIL_SHARE)
        work = os.path.join(args.dir, "work")
        os.makedirs(work, exist_ok=True)
        files = raw_files(tree)
        time_cat(files, args.cpu)
        time_scan(binary, tree, work, args.cpu)  # warm the cache and the binary
        cats, scans = [], []
        for _ in range(args.runs):
            cats.append(time_cat(files, args.cpu))
            scans.append(time_scan(binary, tree, work, args.cpu))
        cat = statistics.median(cats)
        scan = statistics.median(s for s, _ in scans)
        peak = max(m for _, m in scans)
        rows.append("| %d | %.1f | %.1f | %.2f | %.0f | %d |" % (
            size, cat * 1000, scan * 1000, scan / cat, scan * 1000 * 1e6 / size, peak))
        lines.append((size, cat, scan))
    print("| entries | cat (ms) | scan (ms) | scan / cat | scan ms per 1M entries | peak RSS (KiB) |")
    print("|---:|---:|---:|---:|---:|---:|")
    print("\n".join(rows))
    for size, cat, scan in lines:
        bench_tools.report("scan of %d entries" % size, "cat", cat, scan, 1.0)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The DOS build on FreeDOS under QEMU (TCG): the fixed cost of each mail
to the caller and the cost of each cluster DOS walks to reach its record.

A tree of one conference of 2,500 entries is scanned (local mode, forced,
choice A) three ways: with no mail to the caller, with 500 mails spread
over the whole index, and with 500 mails in its first 500 entries. Each
mail's lookup opens the pointer file afresh, so DOS walks the file's
cluster chain up to the mail's record: the two mailed trees differ only in
the clusters walked. The door runs several times in one boot per tree;
each run is timed from the console marks before and after it (read on the
host as they arrive), and the medians give, for every disk cluster size
asked for (FAT16, 2 KiB by default):

    time per mail = fixed part + clusters walked x cluster term
"""

import argparse
import os
import statistics
import sys
import tempfile
import time

import bench_tools

ENTRIES = 2500
MAILS = 500
RECORD = 256  # a pointer record
ARGUMENTS = "/L /POS=0 /P=C:\\KV\\ /FORCE /NOLOG"


def layouts(entries, mails):
    """The mails' positions (from 0) of each tree."""
    spread = entries // mails
    return {"none": [], "spread": [spread * i + spread - 1 for i in range(mails)],
            "early": list(range(mails))}


def write_tree(root, entries, positions):
    import make_host
    mails = set(positions)
    messages = [make_host.Message(n + 1, to="Sysop" if n in mails else "ALL") for n in range(entries)]
    host = make_host.Host([make_host.Conference(0, False, messages, [0])], [make_host.Caller("Sysop")])
    host.write(root)


def clusters_walked(positions, cluster):
    return statistics.mean(p * RECORD // cluster for p in positions)


def run_times(machine, tree, cluster, runs, timeout):
    """The seconds of each of `runs` scans of `tree` in one boot."""
    node = tempfile.mkdtemp(prefix="kvscan-dos-bench-node-")
    pc = machine.Machine({"C": tree, "D": node})
    sectors = cluster // 512

    def create(disk, directory, base=machine.HardDisk.create):
        original = machine.mtools

        def with_clusters(*arguments):
            if arguments[0] == "mformat":
                arguments = arguments[:1] + ("-c", str(sectors)) + arguments[1:]
            original(*arguments)
        machine.mtools = with_clusters
        try:
            base(disk, directory)
        finally:
            machine.mtools = original

    for disk in pc.disks.values():
        disk.create = create.__get__(disk)
    lines = ["A:\\CONCOPY.EXE", "SET QJ=ZAP", "D:", "ECHO mark0"]
    for run in range(1, runs + 1):
        lines += ["A:\\KVSCAN.EXE " + ARGUMENTS, "ECHO mark%d" % run]
    marks = []
    try:
        pc.start(lines)
        deadline = time.monotonic() + timeout
        answered = 0
        while len(marks) <= runs:
            console = pc.console()
            # The statistics end with a "More" prompt: a space goes on.
            if console.count(b"More: ") > answered:
                answered += 1
                pc.send_key("spc")
            if console.find(b"mark%d" % len(marks)) >= 0:
                marks.append(time.perf_counter())
                continue
            if time.monotonic() > deadline or pc.process.poll() is not None:
                raise RuntimeError("the PC stopped at run %d: %r" % (len(marks), pc.console()[-300:]))
            time.sleep(0.005)
        pc.wait(timeout=30)
    finally:
        pc.remove()
    return [later - earlier for earlier, later in zip(marks, marks[1:])]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runs", type=int, default=5, help="scans of each tree in its boot")
    parser.add_argument("--entries", type=int, default=ENTRIES, help="entries of the conference")
    parser.add_argument("--mails", type=int, default=MAILS, help="mails to the caller in it")
    parser.add_argument("--clusters", default="2048", help="cluster sizes in bytes, comma-separated")
    parser.add_argument("--build-dir", help="a configured build directory to build in")
    parser.add_argument("--timeout", type=int, default=600)
    parser.add_argument("--floppy", help="the FreeDOS boot floppy (the QEMU tests' one unless given)")
    parser.add_argument("--dos-dir", help="the DOS programs to run (those of the build unless given)")
    args = parser.parse_args()
    if args.dos_dir:
        dos_dir = os.path.abspath(args.dos_dir)
    else:
        dos_dir = bench_tools.build(["dos"], args.build_dir)[0]
    os.environ["KVSCAN_SOURCE_DIR"] = bench_tools.ROOT
    os.environ["KVSCAN_DOS_DIR"] = dos_dir
    sys.path[:0] = [os.path.join(bench_tools.ROOT, "tests", name) for name in ("qemu", "dos", "")]
    import machine
    if args.floppy:
        machine.FREEDOS_IMAGE = args.floppy
    why = machine.missing()
    if why:
        print("DOS benchmark skipped:", why)
        return
    trees = {}
    shapes = layouts(args.entries, args.mails)
    for name, positions in shapes.items():
        trees[name] = tempfile.mkdtemp(prefix="kvscan-dos-bench-" + name + "-")
        write_tree(trees[name], args.entries, positions)
    for cluster in (int(c) for c in args.clusters.split(",")):
        times = {name: statistics.median(run_times(machine, tree, cluster, args.runs, args.timeout))
                 for name, tree in trees.items()}
        walked = {name: clusters_walked(p, cluster) for name, p in shapes.items() if p}
        spread = (times["spread"] - times["none"]) / args.mails
        early = (times["early"] - times["none"]) / args.mails
        term = (spread - early) / (walked["spread"] - walked["early"])
        fixed = early - term * walked["early"]
        print("DOS, FreeDOS/QEMU, %d-byte clusters: scan of %d entries %.0f ms with no mail; "
              "%d mails spread %.0f ms, early %.0f ms" % (
                  cluster, args.entries, times["none"] * 1000, args.mails, times["spread"] * 1000, times["early"] * 1000))
        print("  per mail: %.2f ms spread (%.1f clusters walked), %.2f ms early (%.1f); "
              "fixed part %.2f ms, cluster term %.1f us" % (
                  spread * 1000, walked["spread"], early * 1000, walked["early"], fixed * 1000,
                  term * 1e6))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The mail-heavy scan: a caller with a mail in every tenth index entry,
against the least a program can do for each of those mails.

The tree has 255 conferences, all open to the local caller, and the given
number of entries, one in ten addressed to the caller (Sysop). The full
forced scan (choice A) looks each such mail up in its conference's pointer
file: an open, a read of the record and a close, with the sharing checks.
Its time is set against bench/mail_loop.c over the same list of records,
bare (open, pread of 2 bytes, close) and with the same sharing calls
(open, fstat, the share-mode and record-lock fcntls, pread, close); whole
processes, warm cache, pinned, medians.
"""

import argparse
import os
import statistics
import subprocess

import bench_tools
import bench_tree
import scan_bench


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--entries", type=int, default=1000000)
    bench_tools.add_tree_arguments(parser)
    args = parser.parse_args()
    binary, loop = bench_tools.measured_builds(args, ["mail_loop"])
    tree = bench_tree.tree(args.dir, args.entries, 0.1)
    listing = os.path.join(tree, "mails.txt")
    with open(listing) as mails:
        count = sum(1 for _ in mails)
    work = os.path.join(args.dir, "work")
    os.makedirs(work, exist_ok=True)

    def run_loop(mode):
        return bench_tools.seconds(bench_tools.pinned([loop, listing, mode], args.cpu),
                                   stdout=subprocess.DEVNULL)

    def run_scan():
        return scan_bench.time_scan(binary, tree, work, args.cpu)[0]

    run_loop("shared"), run_scan()  # warm the cache
    bare, shared, scan = [], [], []
    for _ in range(args.runs):
        bare.append(run_loop("bare"))
        shared.append(run_loop("shared"))
        scan.append(run_scan())
    median = statistics.median
    print("%d index entries, %d mails to the caller, %d runs each" % (args.entries, count, args.runs))
    bench_tools.report("mail-heavy scan, shared loop", "loop with sharing calls", median(shared),
                       median(scan), 1.1)
    bench_tools.report("mail-heavy scan, bare loop", "bare loop", median(bare), median(scan), 2.0)


if __name__ == "__main__":
    main()

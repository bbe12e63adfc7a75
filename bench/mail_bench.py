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
import statistics
import os
import random
import struct
import subprocess

import bench_tools
import make_host
import scan_bench

CONFERENCES = 255
CALLER = "Sysop"


def write_tree(root, entries, seed=7):
    """The tree, and the list of pointer records that the scan reads."""
    rng = random.Random(seed)
    caller = make_host.name_key(CALLER)
    others = [make_host.name_key(name) for name in ("Mary Okafor", "John Tran", "ALL")]
    host = make_host.Host([make_host.Conference(0, False, (), [0]) for _ in range(CONFERENCES)],
                          [make_host.Caller(CALLER)])
    host.write(root)  # the system, node, conference and caller files
    messages = os.path.join(root, "KV", "MSGS")
    mails = []
    for number in range(1, CONFERENCES + 1):
        size = entries // CONFERENCES + (1 if number <= entries % CONFERENCES else 0)
        ptr = os.path.join(messages, make_host.message_file_name(number, "PTR"))
        index, pointers = bytearray(), bytearray()
        for position in range(size):
            to_caller = rng.random() < 0.1
            to_key = caller if to_caller else rng.choice(others)
            index += make_host.index_entry(rng.choice(others), to_key, position + 1, 0)
            pointers += make_host.pointer_record(rng.random() < 0.05, rng.random() < 0.4)
            if to_caller:
                mails.append("%s %d\n" % (ptr, position * 256))
        make_host.write_file(os.path.join(messages, make_host.message_file_name(number, "IDX")), index)
        make_host.write_file(ptr, pointers)
        make_host.write_file(os.path.join(messages, make_host.message_file_name(number, "LMR")),
                             struct.pack("<i", 0))
    with open(os.path.join(root, "mails.txt"), "w") as listing:
        listing.writelines(mails)
    return len(mails)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--entries", type=int, default=1000000)
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--dir", default="/tmp/kvscan-bench-mail")
    parser.add_argument("--cpu", type=int, default=2, help="the CPU every run is pinned to (taskset)")
    parser.add_argument("--build-dir", help="a configured build directory to build in")
    args = parser.parse_args()
    binary, loop = bench_tools.build(["kvscan", "mail_loop"], args.build_dir)
    tree = os.path.join(args.dir, str(args.entries))
    listing = os.path.join(tree, "mails.txt")
    if not os.path.exists(listing):
        write_tree(tree, args.entries)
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

#!/usr/bin/env python3
"""The full scan through a GlusterFS mount against `cat` through the same
mount, beside the same ratio on the local disk, and the requests that reach
the file server.

The tree is the one of scan_bench.py (255 conferences, 500 callers), copied
onto a volume of tests/harness/gluster_bed.sh (root, FUSE and glusterd
needed) with the manual's options, or Gluster's own with --gluster-defaults.
Prints the times (warm, median of the runs), the ratios, the requests that
the volume's server answered for one scan and one cat (Gluster's profile of
the brick), and the system calls made on each pointer file, which the scan
opens once for every message addressed to the caller.
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

import scan_bench

ROOT = scan_bench.ROOT
BED = os.path.join(ROOT, "tests", "harness", "gluster_bed.sh")


def bed(*args, env=None):
    return subprocess.run([BED] + list(args), check=True, capture_output=True, text=True,
                          env=env).stdout


def server_requests(directory, action):
    """The requests the brick answered while `action` ran, by kind."""
    bed("cli", directory, "volume", "profile", "VOLUME", "info", "clear")
    action()
    report = bed("cli", directory, "volume", "profile", "VOLUME", "info", "cumulative")
    counts = {}
    # The table's rows: %-latency, three latencies with their units, the
    # number of calls, the request's name.
    for match in re.finditer(r"^\s*[\d.]+(?:\s+[\d.]+ \w+){3}\s+(\d+)\s+(\w+)\s*$",
                             report, re.MULTILINE):
        counts[match.group(2)] = counts.get(match.group(2), 0) + int(match.group(1))
    return counts


def pointer_file_calls(binary, tree, work):
    """Under strace: the pointer files opened (one per mail) and the system
    calls made for them, from the look at the name before the open to the
    close."""
    trace = os.path.join(work, "scan.trace")
    wrapper = os.path.join(work, "traced-kvscan")
    with open(wrapper, "w") as f:
        f.write("#!/bin/sh\nexec strace -f -qq -o %s %s \"$@\"\n" % (trace, binary))
    os.chmod(wrapper, 0o755)
    scan_bench.time_scan(wrapper, tree, work)
    opens = calls = 0
    pointer_fds = set()
    with open(trace) as f:
        for line in f:
            call = re.match(r"^\d+\s+(\w+)\((\d+)?", line)
            if not call:
                continue
            if call.group(1) == "newfstatat" and ".PTR\"" in line:
                calls += 1
            elif call.group(1) == "openat" and ".PTR\"" in line:
                result = re.search(r"= (\d+)$", line.strip())
                if result:
                    opens += 1
                    calls += 1
                    pointer_fds.add(result.group(1))
            elif call.group(2) in pointer_fds:
                calls += 1
                if call.group(1) == "close":
                    pointer_fds.discard(call.group(2))
    return opens, calls


def medians(binary, tree, work, runs):
    files = scan_bench.raw_files(tree)
    scan_bench.time_cat(files)
    scan_bench.time_scan(binary, tree, work)
    cat = statistics.median(scan_bench.time_cat(files) for _ in range(runs))
    scan = statistics.median(scan_bench.time_scan(binary, tree, work)[0] for _ in range(runs))
    return cat, scan


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--size", type=int, default=100000)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--callers", type=int, default=500)
    parser.add_argument("--dir", default="/tmp/kvscan-bench")
    parser.add_argument("--binary", help="a kvscan to measure instead of building one")
    parser.add_argument("--gluster-defaults", action="store_true",
                        help="Gluster's own volume and mount options instead of the manual's")
    args = parser.parse_args()
    binary = args.binary or scan_bench.build()
    tree = os.path.join(args.dir, str(args.size))
    work = os.path.join(args.dir, "work")
    os.makedirs(work, exist_ok=True)
    if not os.path.exists(os.path.join(tree, "KV", "KVNODE.DAT")):
        scan_bench.make_host.generate(42, args.size, 255, args.callers).write(tree)
    env = dict(os.environ)
    if args.gluster_defaults:
        env.update(KV_GLUSTER_VOLUME_OPTIONS="", KV_GLUSTER_MOUNT_OPTIONS="")
    directory = tempfile.mkdtemp(prefix="kvscan-bench-gluster-")
    up = subprocess.run([BED, "up", directory], env=env, capture_output=True, text=True)
    try:
        if up.returncode != 0:
            sys.exit(up.stdout + up.stderr)
        mounted = os.path.join(directory, "mount1", "tree")
        shutil.copytree(tree, mounted)
        local_cat, local_scan = medians(binary, tree, work, args.runs)
        cat, scan = medians(binary, mounted, work, args.runs)
        bed("cli", directory, "volume", "profile", "VOLUME", "start")
        files = scan_bench.raw_files(mounted)
        scan_requests = server_requests(directory, lambda: scan_bench.time_scan(binary, mounted, work))
        cat_requests = server_requests(directory, lambda: scan_bench.time_cat(files))
        mails, calls = pointer_file_calls(binary, mounted, work)
    finally:
        subprocess.run([BED, "down", directory], check=False)
    print("| where | cat (ms) | scan (ms) | scan / cat |")
    print("|---|---:|---:|---:|")
    print("| local disk | %.1f | %.1f | %.2f |" % (local_cat * 1000, local_scan * 1000,
                                                local_scan / local_cat))
    print("| one GlusterFS mount (%s options) | %.1f | %.1f | %.2f |" % (
        "Gluster's" if args.gluster_defaults else "the manual's", cat * 1000, scan * 1000, scan / cat))
    print()
    for name, counts in (("scan", scan_requests), ("cat", cat_requests)):
        print("%s: %d requests at the server (%s)" % (
            name, sum(counts.values()),
            ", ".join("%s %d" % kv for kv in sorted(counts.items(), key=lambda kv: -kv[1]))))
    if mails:
        print("mails (pointer-file opens): %d; system calls for each, name to close: %.1f"
              % (mails, calls / mails))


if __name__ == "__main__":
    main()

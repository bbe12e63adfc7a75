"""What the benchmarks share: the release build, pinned runs, medians and
the closing line of each figure (anchor, figure, ratio, goal)."""

import os
import shutil
import statistics
import subprocess
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))


def build(targets, build_dir=None):
    """Builds `targets` in a release build (build/release unless the caller
    names a build directory already configured, as the test command does)
    and returns the path of each."""
    if build_dir is not None:
        build_dir = os.path.abspath(build_dir)
    else:
        build_dir = os.path.join(ROOT, "build", "release")
        subprocess.run(["cmake", "-S", ROOT, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
                        "-DBUILD_TESTING=OFF"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build_dir, "-j", str(min(8, os.cpu_count() or 1)),
                    "--target"] + list(targets), check=True, stdout=subprocess.DEVNULL)
    return [os.path.join(build_dir, target) for target in targets]


def add_tree_arguments(parser, runs=11):
    """The options of the benchmarks that scan a bench tree: the runs, the
    trees' directory, the CPU, the build directory and another kvscan."""
    parser.add_argument("--runs", type=int, default=runs)
    parser.add_argument("--dir", default="/tmp/kvscan-bench")
    parser.add_argument("--cpu", type=int, default=2, help="the CPU every run is pinned to (taskset)")
    parser.add_argument("--build-dir", help="a configured build directory to build in")
    parser.add_argument("--binary", help="a kvscan to measure instead of building one")


def measured_builds(args, others=()):
    """The kvscan to measure (--binary, or the one built) and the path of
    each of `others`, built as `build` does."""
    targets = list(others) + ([] if args.binary else ["kvscan"])
    built = build(targets, args.build_dir) if targets else []
    binary = os.path.abspath(args.binary) if args.binary else built[-1]
    return [binary] + built[:len(others)]


def pinned(command, cpu):
    """`command` pinned to one CPU when taskset is there (it steadies the
    figures on a busy machine), as it is otherwise."""
    if cpu is None or not shutil.which("taskset"):
        return list(command)
    return ["taskset", "-c", str(cpu)] + list(command)


def seconds(command, **options):
    """The wall time of one run of `command`, which must succeed."""
    began = time.perf_counter()
    subprocess.run(command, check=True, **options)
    return time.perf_counter() - began


def median_pair(anchor, figure, runs):
    """Medians of `runs` alternating runs of the two timing functions (taken
    in turn, so that a change of load meets both alike)."""
    anchors, figures = [], []
    for _ in range(runs):
        anchors.append(anchor())
        figures.append(figure())
    return statistics.median(anchors), statistics.median(figures)


def report(name, anchor_name, anchor, figure, goal, unit="ms", scale=1000.0):
    """One figure's line: the anchor, the figure, their ratio and the goal."""
    ratio = figure / anchor
    verdict = "met" if ratio <= goal else "NOT met"
    print("%-34s %s %.2f %s; kvscan %.2f %s; ratio %.2f (goal <= %.2f: %s)" % (
        name + ":", anchor_name, anchor * scale, unit, figure * scale, unit, ratio, goal, verdict))
    return ratio <= goal


def report_rate(name, rate, goal, unit):
    """One rate's line: the figure, the goal it must reach and their ratio."""
    verdict = "met" if rate >= goal else "NOT met"
    print("%-34s goal %.0f %s; kvscan %.0f %s; ratio %.2f (goal >= 1.00: %s)" % (
        name + ":", goal, unit, rate, unit, rate / goal, verdict))
    return rate >= goal

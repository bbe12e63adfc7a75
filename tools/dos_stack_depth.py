#!/usr/bin/env python3
"""The deepest stack a DOS executable can use, from the compiler's call
graphs (-fcallgraph-info=su: one .ci file per object, each function with its
frame size and its calls).

Usage: dos_stack_depth.py [--chain] NAME.elf CI_FILE...
Prints the bytes of stack the program can need, and fails when its stack
(between __bss_end and __stack_top) is smaller: the deepest chain from
ProgramMain or from the end of a fatal I/O error (which starts again on
an empty stack), plus an interrupt arriving at its deepest point (the
deepest function that nothing calls directly, as interrupt services are, and
the entry routine's own pushes). An indirect call is likewise taken to reach
the deepest such function (exit steps and hooks are called that way). Each
call adds its 4-byte return address. With --chain, the chain too.
"""

import os
import re
import subprocess
import sys

NODE = re.compile(r'node: \{ title: "([^"]+)" label: "([^"]*)"')
EDGE = re.compile(r'edge: \{ sourcename: "([^"]+)" targetname: "([^"]+)"')
FRAME = re.compile(r"\\n(\d+) bytes \(")
RETURN_ADDRESS = 4
ENTRY = "_Z11ProgramMainv"
# The program's other entries, which only a machine calls (the Linux one, at
# a stop signal, a failed screen or keyboard) and never an exit step: no
# indirect call leads to them.
MACHINE_ENTRIES = {ENTRY, "_Z19StopProgramAsHungUpv", "_Z11StopProgramh",
                   "_Z26StopProgramForFailedScreen9DosResult",
                   "_Z19LocalKeyboardFailed9DosResult"}
# A fatal I/O end gives up the stack and finishes on an empty one
# (EndOnEmptyStack): its finish is a chain of its own from the stack's top.
# The finish calls the report (installed by the start-up) through a
# pointer, and nothing else calls the report. The finish is local to its
# file, whose path the compiler puts in front of its name.
FATAL_FINISH = "_ZN12_GLOBAL__N_114FinishFatalEndEv"
FATAL_REPORT = "_Z16ReportFatalIoEnd9DosResultRK13FileOperation"
ROOTS = {ENTRY: "ProgramMain", FATAL_FINISH: "the fatal end's finish"}
# An interrupt's pushes (flags, CS:IP, eight 32-bit registers, four segment
# registers, the saved stack) and a DOS or BIOS call's own (CallInterrupt).
INTERRUPT_ENTRY = 6 + 32 + 8 + 6
SERVICE_CALL = 32 + 4 + 4 + 4


def read_graph(files):
    frames, calls = {}, {}
    for path in files:
        with open(path) as handle:
            text = handle.read()
        for title, label in NODE.findall(text):
            size = FRAME.search(label)
            if size:
                frames[title] = int(size.group(1))
            else:
                frames.setdefault(title, 0)  # declared here, defined elsewhere
        for source, target in EDGE.findall(text):
            calls.setdefault(source, set()).add(target)
    for local in [title for title in frames if title.endswith(":" + FATAL_FINISH)]:
        frames[FATAL_FINISH] = frames.pop(local)
        calls[FATAL_FINISH] = calls.pop(local, set())
    if FATAL_REPORT in frames:
        if FATAL_FINISH not in calls:
            raise SystemExit(f"the fatal end's finish {FATAL_FINISH} that calls {FATAL_REPORT} "
                             "is not in the program")
        calls[FATAL_FINISH].discard("__indirect_call")
        calls[FATAL_FINISH].add(FATAL_REPORT)
    return frames, calls


def uncalled_functions(frames, calls):
    called = {target for targets in calls.values() for target in targets}
    return [name for name in frames
            if name not in called and name not in MACHINE_ENTRIES and name not in ROOTS
            and name != FATAL_REPORT]


def deepest(entry, frames, calls):
    uncalled = uncalled_functions(frames, calls)
    memo, active = {}, set()

    def depth(name):
        if name in memo:
            return memo[name]
        if name in active:
            raise SystemExit(f"recursion through {name}: no bound")
        active.add(name)
        best = (0, [])
        for target in calls.get(name, ()):
            if target == "__indirect_call":
                candidates = [depth(other) for other in uncalled if other not in active]
                below = max(candidates, default=(0, []))
                below = (below[0], ["(indirect)"] + below[1])
            else:
                below = depth(target)
            if below[0] + RETURN_ADDRESS > best[0]:
                best = (below[0] + RETURN_ADDRESS, below[1])
        active.discard(name)
        memo[name] = (frames.get(name, 0) + best[0], [name] + best[1])
        return memo[name]

    return depth(entry)


def stack_need(files):
    """(bytes in all, the deepest chain's bytes, that chain)."""
    frames, calls = read_graph(files)
    main_depth, chain = max(deepest(root, frames, calls) for root in ROOTS if root in frames)
    interrupt = max((deepest(name, frames, calls)[0] for name in uncalled_functions(frames, calls)),
                    default=0)
    return main_depth + SERVICE_CALL + INTERRUPT_ENTRY + interrupt, main_depth, chain


def symbols(elf):
    """The address of every defined symbol of an ELF file."""
    table = {}
    for line in subprocess.run(["nm", elf], capture_output=True, text=True,
                               check=True).stdout.splitlines():
        parts = line.split()
        if len(parts) == 3:
            table[parts[2]] = int(parts[0], 16)
    return table


def stack_size(elf):
    table = symbols(elf)
    return table["__stack_top"] - table["__bss_end"]


def main():
    arguments = sys.argv[1:]
    show_chain = arguments[0] == "--chain"
    elf, files = arguments[int(show_chain)], arguments[int(show_chain) + 1:]
    total, main_depth, chain = stack_need(files)
    size = stack_size(elf)
    name = os.path.splitext(os.path.basename(elf))[0] + ".EXE"
    print(f"{name}: stack use at most {total} bytes of its {size} ({main_depth} from "
          f"{ROOTS[chain[0]]}, the rest an interrupt at its deepest point)")
    if show_chain:
        for function in chain:
            print(f"  {function}")
    if total > size:
        sys.exit(f"{name}: the stack can overflow")


if __name__ == "__main__":
    main()

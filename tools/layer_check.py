#!/usr/bin/env python3
"""Checks the include order of the program's folders (docs/architecture.md).

Reads every quoted #include of the files under SOURCE_DIR and fails on
 - an include of a folder that is not below the including file's own
   (LAYERS), unless the pair is a named exception;
 - a circle between files, a .cpp and its header counting as one;
 - a program file that includes a file of platform/hosted or platform/dos,
   and a target that includes more than the platform interfaces and its own
   files;
 - an include of a folder's private header from outside that folder
   (PRIVATE);
 - an excepted include that is no longer there, or whose including file is
   gone.
Usage: layer_check.py SOURCE_DIR [--exception INCLUDING INCLUDED WHY]...
(an --exception adds to EXCEPTIONS, as the probe trees need)
"""
import os
import re
import sys

# The folders from top to bottom; a file may include files of its own folder
# and of every folder on a lower layer. Folders on one line share a layer
# and may not include each other.
LAYERS = [
    ["run"],
    ["scan"],
    ["logs"],
    ["host"],
    ["terminal"],
    ["serial", "share"],
    ["support"],
    ["platform"],
]

# The two targets under the platform interfaces: each uses the interfaces and
# its own files, and its entry starts the program.
TARGETS = ["platform/hosted", "platform/dos"]
PROGRAM_ENTRY = "run/program_main.h"

# Lower subsystems that use an operation or record of a higher one, by
# design. Each entry: (including file, included file, why). None today: a
# lower folder that needs a higher one's record or operation gets it moved
# down or handed down instead.
EXCEPTIONS = []

# Headers that only their own folder includes, with the reason.
PRIVATE = {
    "serial/port_records.h": "the driver's port and slot records, which its interrupt service shares,"
                             " are reached through the driver's operations",
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def layer_of(path):
    folder = path.split("/")[0]
    for rank, layer in enumerate(LAYERS):
        if folder in layer:
            return len(LAYERS) - rank
    return None


def target_of(path):
    for target in TARGETS:
        if path.startswith(target + "/"):
            return target
    return None


def node_of(path):
    """A .cpp and its header are one node of the graph of files."""
    return os.path.splitext(path)[0]


def read_includes(root):
    includes = {}
    for directory, _, names in os.walk(root):
        for name in sorted(names):
            if not name.endswith((".cpp", ".h")):
                continue
            full = os.path.join(directory, name)
            path = os.path.relpath(full, root).replace(os.sep, "/")
            with open(full, encoding="utf-8", errors="replace") as source:
                found = INCLUDE.findall(source.read())
            here = os.path.dirname(path)
            resolved = []
            for included in found:
                local = os.path.normpath(os.path.join(here, included)).replace(os.sep, "/")
                if os.path.exists(os.path.join(root, local)) and not os.path.exists(
                        os.path.join(root, included)):
                    included = local
                resolved.append(included)
            includes[path] = resolved
    return includes


def order_faults(includes, exceptions):
    allowed = {(a, b) for a, b, _ in exceptions}
    faults = []
    for path, included in sorted(includes.items()):
        target = target_of(path)
        for name in included:
            if target is not None:
                if name == PROGRAM_ENTRY and path.endswith("main.cpp"):
                    continue
                if target_of(name) not in (None, target) or layer_of(name) != layer_of(path):
                    faults.append(f"{path} includes {name}: a target uses only the platform"
                                  " interfaces and its own files")
                continue
            if target_of(name) is not None:
                faults.append(f"{path} includes {name}: program files use only the platform"
                              " interfaces")
                continue
            if name in PRIVATE and path.split("/")[0] != name.split("/")[0]:
                faults.append(f"{path} includes {name}: private to {name.split('/')[0]}/:"
                              f" {PRIVATE[name]}")
                continue
            mine, theirs = layer_of(path), layer_of(name)
            if mine is None or theirs is None:
                continue
            same_folder = path.split("/")[0] == name.split("/")[0]
            if (theirs > mine or (theirs == mine and not same_folder)) and (
                    path, name) not in allowed:
                faults.append(f"{path} includes {name}: {name.split('/')[0]}/ is not below "
                              f"{path.split('/')[0]}/")
    return faults


def exception_faults(includes, exceptions):
    """An exception whose file or include is gone is taken off the list."""
    faults = []
    for path, name, _ in exceptions:
        if path not in includes:
            faults.append(f"{path} no longer exists: take it off the exception list")
        elif name not in includes[path]:
            faults.append(f"{path} no longer includes {name}: take it off the exception list")
    return faults


def circles(includes):
    """Strongly connected parts of the graph of nodes with more than one node."""
    graph = {}
    for path, included in includes.items():
        edges = graph.setdefault(node_of(path), set())
        for name in included:
            if node_of(name) != node_of(path):
                edges.add(node_of(name))
    index, low, stack, on_stack, parts = {}, {}, [], set(), []

    def visit(start):
        # Tarjan's algorithm, iterative so that deep trees do not recurse.
        work = [(start, iter(sorted(graph.get(start, ()))))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            node, edges = work[-1]
            advanced = False
            for successor in edges:
                if successor not in index:
                    index[successor] = low[successor] = len(index)
                    stack.append(successor)
                    on_stack.add(successor)
                    work.append((successor, iter(sorted(graph.get(successor, ())))))
                    advanced = True
                    break
                if successor in on_stack:
                    low[node] = min(low[node], index[successor])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                part = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    part.append(member)
                    if member == node:
                        break
                if len(part) > 1:
                    parts.append(sorted(part))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return sorted(parts)


def parse_arguments(arguments):
    """The source tree and the exceptions, those of the command line added."""
    if not arguments:
        sys.exit(__doc__)
    root, rest, exceptions = arguments[0], arguments[1:], list(EXCEPTIONS)
    while rest:
        if rest[0] != "--exception" or len(rest) < 4:
            sys.exit(__doc__)
        exceptions.append(tuple(rest[1:4]))
        rest = rest[4:]
    return root, exceptions


def main():
    root, exceptions = parse_arguments(sys.argv[1:])
    includes = read_includes(root)
    faults = order_faults(includes, exceptions)
    faults += exception_faults(includes, exceptions)
    for part in circles(includes):
        inside = [f"{path} includes {name}" for path, names in sorted(includes.items())
                  for name in names if node_of(path) in part and node_of(name) in part
                  and node_of(name) != node_of(path)]
        faults.append("circle between files " + ", ".join(part) + ": " + "; ".join(inside))
    for fault in faults:
        print("layer check: " + fault, file=sys.stderr)
    if faults:
        return 1
    print(f"layer check: {len(includes)} files keep the layer order, no circles")
    return 0


if __name__ == "__main__":
    sys.exit(main())

"""The DOS smoke program (SMOKE.EXE) for the DOSBox and QEMU tests: the tree
of the DOS name cases it is run on, and its report read back."""

import os
import re

# The tree of the DOS name cases (tests/support/dos_name_cases.h), with the
# files of its LengthTree.
NAME_TREE = {"LONGNAME.TXT": b"L", "NOTE.TEX": b"N", "MBKVMSG0.IDX": b"M",
             os.path.join("LONGDIRE", "FILE.TXT"): b"D"}
NAME_CASES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support",
                          "dos_name_cases.h")


def header_strings(array):
    """The C strings of `array` in the names header, its macros expanded."""
    with open(NAME_CASES) as handle:
        text = handle.read()
    macros = dict(re.findall(r"^#define (\w+) (.*)$", text, re.M))
    body = re.search(r"\b%s\[\] = \{(.*?)\n\};" % array, text, re.S).group(1)
    strings = []
    for entry in re.split(r",\s*\n", re.sub(r"//[^\n]*", "", body)):
        for _ in range(len(macros)):
            entry = re.sub(r"\b(%s)\b" % "|".join(macros), lambda m: macros[m.group(1)], entry)
        literals = re.findall(r'"((?:[^"\\]|\\.)*)"', entry)
        if literals:
            strings.append("".join(literals).replace("\\\\", "\\"))
    return strings


def make_name_tree(root):
    tree = dict(NAME_TREE)
    tree.update({os.path.join(*name.split("\\")): b"E" for name in header_strings("LengthTree")})
    for name, content in tree.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as handle:
            handle.write(content)


class SmokeReport:
    """SMOKE.TXT read back: the values by name, the environment in order,
    the names the DOS answered otherwise than the table, and each length
    case as (error, first byte, the table's error, its first byte, name)."""

    def __init__(self, path):
        self.values = {}
        self.environment = []
        self.names_differing = []
        self.length_cases = []
        with open(path, newline="") as handle:
            lines = handle.read().split("\r\n")
        for line in lines:
            name, _, value = line.partition("=")
            if name == "env":
                self.environment.append(value)
            elif name == "name_differs":
                self.names_differing.append(value)
            elif name == "length_case":
                error, first, expected_error, expected_first, case = value.split("|", 4)
                self.length_cases.append((int(error), first, int(expected_error), expected_first, case))
            elif name:
                self.values[name] = value

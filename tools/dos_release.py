#!/usr/bin/env python3
"""Makes the DOS release archive with Debian's zip.

    dos_release.py ARCHIVE.ZIP FILE...

Each FILE goes into the archive under its own name, or under NAME when it
is given as NAME=FILE; the name must be a DOS 8.3 name in capitals. A .EXE, and a .DOC that doc_text.py made, go in as
they are; every other file is UTF-8 text and goes in as code page 437 with
CR LF line ends.
"""

import os
import re
import subprocess
import sys
import tempfile

import doc_text

DOS_NAME = re.compile(r"^[A-Z0-9_$~!#%&@^()-]{1,8}(\.[A-Z0-9_$~!#%&@^()-]{1,3})?$")


def dos_text(data):
    """A text file's bytes as code page 437 with CR LF line ends."""
    lines = data.decode("utf-8").replace("\r\n", "\n").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return doc_text.encode([doc_text.transliterate(line, number)
                            for number, line in enumerate(lines, 1)])


def stage(argument, directory):
    name, _, path = argument.rpartition("=")
    name = name or os.path.basename(path)
    if not DOS_NAME.match(name):
        raise SystemExit(f"dos_release.py: {name} is not a DOS 8.3 name in capitals")
    with open(path, "rb") as handle:
        data = handle.read()
    if not name.endswith((".EXE", ".DOC")):
        data = dos_text(data)
    staged = os.path.join(directory, name)
    with open(staged, "wb") as handle:
        handle.write(data)
    return staged


def main(arguments):
    if len(arguments) < 2:
        sys.exit("usage: dos_release.py ARCHIVE.ZIP FILE...")
    archive, files = os.path.abspath(arguments[0]), arguments[1:]
    with tempfile.TemporaryDirectory(prefix="kvscan-release-") as directory:
        staged = [stage(path, directory) for path in files]
        if os.path.exists(archive):
            os.remove(archive)
        subprocess.run(["zip", "-q", "-X", "-j", "-D", archive] + staged, check=True)


if __name__ == "__main__":
    main(sys.argv[1:])

"""Disk faults for tests: a file system with no room left, files nobody
may change, and the mark for tests that need root for them."""

import contextlib
import os
import subprocess
import tempfile
import unittest

FILLER = "filler"


def root_only(test):
    return unittest.skipUnless(os.geteuid() == 0, "needs root (mounts, immutable files)")(test)


@contextlib.contextmanager
def full_disk(contents, name="CALLERS.LOG"):
    """A tiny file system holding `name` (`contents`) and no room."""
    directory = tempfile.mkdtemp(prefix="kvscan-full-")
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=16k", "tmpfs", directory], check=True)
    try:
        with open(os.path.join(directory, name), "wb") as f:
            f.write(contents)
        with contextlib.suppress(OSError), open(os.path.join(directory, FILLER), "wb") as f:
            f.write(b"x" * 65536)
        yield directory
    finally:
        # Lazily: a process that has only just let go of a file there (seen
        # on a busy machine) must not keep the directory from going.
        subprocess.run(["umount", "--lazy", directory], check=False)
        os.rmdir(directory)


@contextlib.contextmanager
def immutable(*paths):
    """Directories (or files) that nobody, root included, may change."""
    try:
        for path in paths:
            subprocess.run(["chattr", "+i", path], check=True)
        yield
    finally:
        for path in paths:
            subprocess.run(["chattr", "-i", path], check=False)

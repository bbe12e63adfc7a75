"""The network file systems of the tests: a GlusterFS volume mounted twice
(gluster_bed.sh beside this file) and a bindfs view of a directory. Each is a context
manager that raises unittest.SkipTest, with the reason, where this machine
cannot have it."""

import contextlib
import os
import shutil
import subprocess
import tempfile
import unittest

BED = os.path.join(os.path.dirname(os.path.abspath(__file__)), "gluster_bed.sh")
UNAVAILABLE = 77


class GlusterBed:
    """The volume's two mounts (two client processes: two machines) and
    the brick directory that holds its files on the server."""

    def __init__(self, directory):
        self.mount1 = os.path.join(directory, "mount1")
        self.mount2 = os.path.join(directory, "mount2")
        self.brick = os.path.join(directory, "brick", "data")


@contextlib.contextmanager
def gluster_volume(env=None):
    directory = tempfile.mkdtemp(prefix="kvscan-gluster-")
    up = subprocess.run([BED, "up", directory], capture_output=True, text=True,
                        env=dict(os.environ, **(env or {})))
    try:
        if up.returncode == UNAVAILABLE:
            raise unittest.SkipTest(up.stdout.strip())
        if up.returncode != 0:
            raise AssertionError("the GlusterFS bed did not start:\n" + up.stdout + up.stderr)
        yield GlusterBed(directory)
    finally:
        subprocess.run([BED, "down", directory], check=False)


def fuse_missing():
    """Why no FUSE file system can be mounted here, or None."""
    if os.geteuid() != 0:
        return "needs root (FUSE mounts)"
    if not os.path.exists("/dev/fuse"):
        return "no /dev/fuse"
    if shutil.which("bindfs") is None:
        return "no bindfs (Debian: bindfs)"
    return None


@contextlib.contextmanager
def bindfs_view(source):
    """`source` seen through a bindfs mount (a FUSE file system that passes
    every call through to the directory underneath), with direct I/O: as the
    manual says of FUSE drives that a program outside the mount writes too,
    through the page cache the kernel may hand one write to the file system
    in two parts, at a page boundary of its own view of the file, and a line
    appended underneath can then land between them."""
    reason = fuse_missing()
    if reason:
        raise unittest.SkipTest(reason)
    view = tempfile.mkdtemp(prefix="kvscan-bindfs-")
    subprocess.run(["bindfs", "-o", "direct_io", source, view], check=True)
    try:
        yield view
    finally:
        subprocess.run(["umount", view], check=False)
        os.rmdir(view)

"""What the release tests share: the release tree that CTest's fixture
built, and the sample scan run with an installed kvscan."""

import os
import subprocess
import tempfile

from harness.node import run_to_end
from harness.texts import scan_all

RELEASE_TREE = os.environ.get("KVSCAN_RELEASE_TREE", "")
SOURCE_DIR = os.environ.get("KVSCAN_SOURCE_DIR", "")


def run_sample_scan(kvscan, sample, timeout=60):
    """Runs `kvscan` locally on the host tree `sample` (drive C:) in a
    scratch directory, as kvscan(1) shows, the sysop scanning all
    conferences and answering every "More" with Enter; returns (exit code,
    output, its errors included)."""
    with tempfile.TemporaryDirectory(prefix="kvscan-sample-") as work:
        environment = dict(os.environ, KVSCAN_DRIVE_C=sample, QJ="ZAP")
        result = run_to_end([kvscan, "/L", "/P=C:\\KV\\", "/NOLOG"], work, environment,
                            scan_all(), timeout, errors=subprocess.STDOUT)
    return result.code, result.out.decode("cp437")


def install(destination):
    """`cmake --install` of the release tree below `destination`, with the
    tree's own prefix (/usr); returns that prefix's directory there."""
    subprocess.run(["cmake", "--install", RELEASE_TREE], env=dict(os.environ, DESTDIR=destination),
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(destination, "usr")

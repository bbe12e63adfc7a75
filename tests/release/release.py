"""What the release tests share: the release tree that CTest's fixture
built, and the sample scan run with an installed kvscan."""

import os
import select
import subprocess
import tempfile
import time

RELEASE_TREE = os.environ.get("KVSCAN_RELEASE_TREE", "")
SOURCE_DIR = os.environ.get("KVSCAN_SOURCE_DIR", "")

# The sysop's answers: scan all conferences, then Enter at every "More".
ANSWERS = {b"MESSAGE SCAN SELECTION [A Q S] ": b"A",
           b"More: <S>top, <N>onStop, < ENTER > to continue? ": b"\r"}


def answer_prompts(process, timeout):
    """Types the answer to each prompt once it appears; returns the output."""
    output = b""
    answered = 0
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        ready, _, _ = select.select([process.stdout], [], [], 1.0)
        chunk = os.read(process.stdout.fileno(), 65536) if ready else b""
        if ready and not chunk:
            return output
        output += chunk
        for prompt, key in ANSWERS.items():
            found = output.find(prompt, answered)
            if found >= 0:
                answered = found + len(prompt)
                process.stdin.write(key)
                process.stdin.flush()
    raise AssertionError("kvscan did not end; it showed:\n%r" % output)


def run_sample_scan(kvscan, sample, timeout=60):
    """Runs `kvscan` locally on the host tree `sample` (drive C:) in a
    scratch directory, as kvscan(1) shows; returns (exit code, output)."""
    with tempfile.TemporaryDirectory(prefix="kvscan-sample-") as work:
        environment = dict(os.environ, KVSCAN_DRIVE_C=sample, QJ="ZAP")
        process = subprocess.Popen([kvscan, "/L", "/P=C:\\KV\\", "/NOLOG"], cwd=work,
                                   env=environment, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT)
        try:
            output = answer_prompts(process, timeout)
        finally:
            if process.poll() is None:
                process.kill()
            code = process.wait()
            process.stdin.close()
            process.stdout.close()
    return code, output.decode("cp437")


def install(destination):
    """`cmake --install` of the release tree below `destination`, with the
    tree's own prefix (/usr); returns that prefix's directory there."""
    subprocess.run(["cmake", "--install", RELEASE_TREE], env=dict(os.environ, DESTDIR=destination),
                   check=True, stdout=subprocess.DEVNULL)
    return os.path.join(destination, "usr")

"""The release kvscan under every address-space limit (ulimit -v) from
below what the system needs to load it to above what a whole scan needs:
it is never aborted. Below the memory its platform takes at start-up it
says so on standard error and ends with exit code 8 (insufficient memory)
before the line is opened; from there up the scan runs to its end, on a
remote line as in a local run. (The sanitizer build reserves far more
address space than any such limit, so only the release build shows it.)"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from harness.caller import Caller
from harness.node import node_environment, run_to_end
from harness.ports import connect, free_port
from harness.texts import scan_all
from make_host import write_door_file
from release import RELEASE_TREE, SOURCE_DIR

KVSCAN = os.path.join(RELEASE_TREE, "kvscan")
LIMITS = range(2048, 10240 + 1, 128)  # KiB: with its C++ library linked in it loads in less
NO_MEMORY = b"kvscan: not enough memory (is the address-space limit, ulimit -v, too low?)\n"
# What the system's loader says when it cannot even start the program: a
# library it cannot map, or no room for the first thread's own data.
LOADER_REFUSALS = (b"error while loading shared libraries", b"cannot allocate TLS data structures")
SCAN_END = b'Use Option "Y" on the Message Menu to read your messages...\r\n'


def limited(command, kilobytes):
    return ["sh", "-c", 'ulimit -v %d && exec "$@"' % kilobytes, "sh"] + command


class UnderAnAddressSpaceLimit(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="kvscan-limit-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.c = os.path.join(self.dir, "c")
        shutil.copytree(os.path.join(SOURCE_DIR, "sample"), self.c)
        self.work = os.path.join(self.dir, "work")
        os.makedirs(self.work)

    def local_scan(self, kilobytes):
        environment = node_environment(self.c, QJ="ZAP")
        with tempfile.TemporaryFile() as errors:
            result = run_to_end(limited([KVSCAN, "/L", "/P=C:\\KV\\", "/NOLOG"], kilobytes),
                                self.work, environment, scan_all(), errors=errors)
            errors.seek(0)
            return result.code, result.out, errors.read()

    def remote_scan(self, kilobytes):
        write_door_file(os.path.join(self.work, "KVDOORS.DAT"), 0, "Sysop", 100, baud_rate=2400,
                        com_port=1, minutes=60)
        with free_port() as port:
            environment = node_environment(self.c, KVSCAN_COM1="listen:127.0.0.1:%d" % port.number)
            door = subprocess.Popen(limited([KVSCAN, "/P=C:\\KV\\", "/NOLOG"], kilobytes),
                                    cwd=self.work, env=environment, stdin=subprocess.DEVNULL,
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            received = b""
            try:
                caller = Caller.on_socket(connect(port.number, time.monotonic() + 10, None,
                                                  alive=lambda: door.poll() is None))
            except OSError:  # the door ended before it listened
                pass
            else:
                caller.play(scan_all(), timeout=30)
                received = bytes(caller.received)
                caller.close()
            errors = door.stderr.read()
            door.stderr.close()
            return door.wait(30), received, errors

    def test_no_limit_aborts_the_door(self):
        for name, scan in (("local", self.local_scan), ("remote", self.remote_scan)):
            outcomes = []
            for kilobytes in LIMITS:
                with self.subTest(name, limit=kilobytes):
                    code, shown, errors = scan(kilobytes)
                    if code == 127 and any(refusal in errors for refusal in LOADER_REFUSALS):
                        outcomes.append("not loaded")
                    elif code == 8:
                        self.assertEqual(errors, NO_MEMORY)
                        self.assertEqual(shown, b"")  # nothing began: no banner, no line
                        outcomes.append("no memory")
                    else:
                        self.assertEqual((code, errors), (0, b""), shown[-300:])
                        self.assertIn(SCAN_END, shown)
                        outcomes.append("scanned")
            # The limits span all three, in order: once the door runs, it runs.
            self.assertEqual(sorted(set(outcomes), key=outcomes.index),
                             ["not loaded", "no memory", "scanned"], outcomes)
            self.assertEqual(outcomes, sorted(outcomes, key=["not loaded", "no memory", "scanned"].index))


if __name__ == "__main__":
    sys.exit(unittest.main())

"""The telnet service the package ships as examples (dist/linux): the
systemd units pass `systemd-analyze verify`, and the per-call wrapper
kvscan-call, under `systemd-socket-activate --inetd` as kvscan.socket would
start it, serves a telnet caller, keeps a caller who pastes 20,000 keys on
line, and puts what went wrong in the system log (a stand-in `logger`
records it) while every node directory goes at the call's end."""

import os
import pty
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import unittest

SOURCE_DIR = os.environ["KVSCAN_SOURCE_DIR"]
EXAMPLES = os.path.join(SOURCE_DIR, "dist", "linux")
WRAPPER = os.path.join(EXAMPLES, "kvscan-call")
sys.path.insert(0, os.path.join(SOURCE_DIR, "tools"))
from make_pictures import SELECTION_PROMPT, call, converse, free_port, receive  # noqa: E402

STATISTICS = b"MESSAGE BASE STATISTICS"
# A stand-in for logger(1): each call appends its arguments and its input.
LOGGER = '#!/bin/sh\n{ echo "logger $*"; cat; } >> "$KVSCAN_TEST_SYSLOG"\n'


class Units(unittest.TestCase):
    def test_units_pass_systemd_analyze_verify(self):
        # The wrapper is verified where the source tree has it, not in
        # /usr/local/bin; the man pages it names are not installed here.
        with tempfile.TemporaryDirectory(prefix="kvscan-units-") as scratch:
            for unit in ("kvscan.socket", "kvscan@.service"):
                with open(os.path.join(EXAMPLES, unit)) as source:
                    text = source.read().replace("/usr/local/bin/kvscan-call", WRAPPER)
                with open(os.path.join(scratch, unit), "w") as copy:
                    copy.write(text)
            verified = subprocess.run(["systemd-analyze", "verify", "--man=no",
                                       "kvscan.socket", "kvscan@.service"],
                                      cwd=scratch, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                      text=True)
        self.assertEqual((verified.returncode, verified.stdout), (0, ""))


class Wrapper(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="kvscan-service-")
        self.addCleanup(shutil.rmtree, self.root, True)
        self.host = os.path.join(self.root, "srv", "bbs")
        shutil.copytree(os.path.join(SOURCE_DIR, "sample"), self.host)
        os.makedirs(os.path.join(self.host, "KV", "WORK"))
        self.nodes = os.path.join(self.root, "nodes")
        os.makedirs(self.nodes)
        self.bin = os.path.join(self.root, "bin")
        os.makedirs(self.bin)
        os.symlink(os.environ["KVSCAN_BIN"], os.path.join(self.bin, "kvscan"))
        self.write_program("logger", LOGGER)
        self.syslog = os.path.join(self.root, "syslog")
        self.port = free_port()
        self.environment = {"PATH": self.bin + ":/usr/bin:/bin", "HOME": self.root,
                            "KVSCAN_HOST": self.host, "KVSCAN_NODES": self.nodes,
                            "KVSCAN_TEST_SYSLOG": self.syslog,
                            "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "")}

    def write_program(self, name, text):
        path = os.path.join(self.bin, name)
        if os.path.lexists(path):
            os.remove(path)
        with open(path, "w") as handle:
            handle.write(text)
        os.chmod(path, 0o755)

    def listen(self):
        # It hands its children PATH and the variables named with -E only.
        passed = [f"-E{name}" for name in self.environment if name != "PATH"]
        listener = subprocess.Popen(["systemd-socket-activate", "--inetd", "-a", *passed,
                                     "-l", f"127.0.0.1:{self.port}", WRAPPER],
                                    env=self.environment, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL, start_new_session=True)

        def stop():
            os.killpg(listener.pid, signal.SIGTERM)
            listener.wait(30)
        self.addCleanup(stop)

    def system_log(self):
        """The system log's records, once every call has ended."""
        deadline = time.monotonic() + 10
        while os.listdir(self.nodes) and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(os.listdir(self.nodes), [], "every call's node directory goes")
        if not os.path.exists(self.syslog):
            return ""
        with open(self.syslog) as handle:
            return handle.read()

    def test_a_telnet_caller_is_served(self):
        self.listen()
        call(self.port).close()  # the listener is up
        pid, terminal = pty.fork()
        if pid == 0:
            os.execvp("telnet", ["telnet", "127.0.0.1", str(self.port)])

        def read():
            ready, _, _ = select.select([terminal], [], [], 1.0)
            if not ready:
                return None
            try:
                return os.read(terminal, 65536)
            except OSError:  # the telnet client ended
                return b""
        try:
            seen = converse(read, lambda key: os.write(terminal, key))
        finally:
            os.kill(pid, signal.SIGTERM)
            os.waitpid(pid, 0)
            os.close(terminal)
        self.assertIn(STATISTICS, seen)
        self.assertIn(b"Connection closed by foreign host.", seen)
        self.assertEqual(self.system_log(), "")

    def test_a_caller_who_pastes_20000_keys_stays_on_line(self):
        self.listen()
        with call(self.port) as line:
            received = b""
            while SELECTION_PROMPT not in received:
                chunk = receive(line)
                self.assertNotEqual(chunk, b"", received)
                received += chunk or b""
            line.sendall(b"x" * 20000)
            # The caller answers the menu that was shown before the paste.
            shown = [received]
            seen = converse(lambda: shown.pop() if shown else receive(line), line.sendall,
                            until=STATISTICS)
        self.assertIn(STATISTICS, seen)
        self.assertEqual(self.system_log(), "")

    def test_a_door_that_fails_is_recorded_in_the_system_log(self):
        # No log can be written (a directory stands where each would be),
        # so the first error the scan meets ends the door with a DOS error.
        os.remove(os.path.join(self.host, "KV", "MSGS", "KVMSG01.IDX"))
        for log in ("KV/DATA/HEYSYSOP.LOG", "KV/WORK/CALLERS.LOG", "PRIVATE.LOG"):
            os.makedirs(os.path.join(self.host, log))
        self.listen()
        with call(self.port) as line:
            converse(lambda: receive(line), line.sendall)
        record = self.system_log()
        self.assertRegex(record, r"logger -t kvscan -p user\.err\n"
                                 r"the door ended with exit status [1-9]\d*\n")

    def test_the_doors_own_reports_reach_the_system_log(self):
        # A stand-in door that reports on standard error, leaves an
        # ALERT.LOG in its node directory and fails.
        self.write_program("kvscan", "#!/bin/sh\necho 'cannot go on' >&2\n"
                                     "printf 'alert line\\r\\n' > ALERT.LOG\nexit 7\n")
        self.listen()
        with call(self.port) as line:
            self.assertEqual(line.recv(1), b"")
        record = self.system_log()
        for text in ("cannot go on\n", "alert line\n", "the door ended with exit status 7\n"):
            self.assertIn(text, record)
        self.assertNotIn("\r", record)


if __name__ == "__main__":
    unittest.main()

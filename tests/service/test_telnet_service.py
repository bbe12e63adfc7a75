"""The telnet service the package ships as examples (dist/linux): the
systemd units pass `systemd-analyze verify`, and the per-call wrapper
kvscan-call, under `systemd-socket-activate --inetd` as kvscan.socket would
start it, serves a telnet caller, keeps a caller who pastes 20,000 keys on
line, and puts what went wrong in the system log (a stand-in `logger`
records it) while every node directory goes at the call's end."""

import itertools
import os
import pty
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from harness.caller import Caller
from harness.ports import free_port, wait_until_listening
from harness.texts import SELECTION_PROMPT, scan_all

SOURCE_DIR = os.environ["KVSCAN_SOURCE_DIR"]
EXAMPLES = os.path.join(SOURCE_DIR, "dist", "linux")
WRAPPER = os.path.join(EXAMPLES, "kvscan-call")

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
        self.addCleanup(self.port.close)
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
                                     "-l", f"127.0.0.1:{self.port.number}", WRAPPER],
                                    env=self.environment, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL, start_new_session=True)

        def stop():
            os.killpg(listener.pid, signal.SIGTERM)
            listener.wait(30)
        self.addCleanup(stop)
        wait_until_listening(self.port.number)

    def call(self):
        caller = Caller.dial(self.port.number)
        self.addCleanup(caller.close)
        return caller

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
        pid, terminal = pty.fork()
        if pid == 0:
            os.execvp("telnet", ["telnet", "127.0.0.1", str(self.port.number)])
        caller = Caller(terminal)
        try:
            caller.play(scan_all(), timeout=60)
        finally:
            os.kill(pid, signal.SIGTERM)
            os.waitpid(pid, 0)
            caller.close()
        self.assertIn(STATISTICS, caller.received)
        self.assertIn(b"Connection closed by foreign host.", caller.received)
        self.assertEqual(self.system_log(), "")

    def test_a_caller_who_pastes_20000_keys_stays_on_line(self):
        self.listen()
        caller = self.call()
        caller.read_until(SELECTION_PROMPT)
        caller.send(b"x" * 20000)
        # The keys pasted at the menu are read and passed over, and the
        # caller's choice after them is the door's next key.
        caller.send(b"A")
        caller.read_until(STATISTICS, timeout=60)
        self.assertFalse(caller.closed)
        caller.play(itertools.islice(scan_all(), 1, None), timeout=60)  # the "More" prompts
        self.assertIn(b"Use Option \"Y\" on the Message Menu", caller.received)
        self.assertEqual(self.system_log(), "")

    def test_a_failed_call_is_recorded_in_the_system_log(self):
        # No log of the host can be written (a directory stands where each
        # would be), so the report of the missing index goes to the
        # ALERT.LOG of the call's node directory, which goes at the end.
        os.remove(os.path.join(self.host, "KV", "MSGS", "KVMSG01.IDX"))
        for log in ("KV/DATA/HEYSYSOP.LOG", "KV/WORK/CALLERS.LOG", "PRIVATE.LOG"):
            os.makedirs(os.path.join(self.host, log))
        self.listen()
        self.call().play(scan_all(), timeout=60)
        record = self.system_log()
        self.assertRegex(record, r"^logger -t kvscan -p user\.err\n")
        self.assertIn(".    Unable to open Indx file\n", record)

    def test_the_doors_own_reports_reach_the_system_log(self):
        # A stand-in door that reports on standard error, leaves an
        # ALERT.LOG in its node directory and fails.
        self.write_program("kvscan", "#!/bin/sh\necho 'cannot go on' >&2\n"
                                     "printf 'alert line\\r\\n' > ALERT.LOG\nexit 7\n")
        self.listen()
        self.assertEqual(self.call().read_to_end(), b"")
        record = self.system_log()
        for text in ("cannot go on\n", "alert line\n", "the door ended with exit status 7\n"):
            self.assertIn(text, record)
        self.assertNotIn("\r", record)


if __name__ == "__main__":
    unittest.main()

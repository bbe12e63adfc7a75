"""Runs every Linux command example of the manual (its ```sh blocks) with
the built kvscan: /srv/bbs stands for a copy of the sample host in a
temporary directory, port 2323 for a free port, and the package's files
(the sample host, the telnet service examples) and the places the manual
installs them to (/usr/local/bin, /etc/systemd/system) for directories of
the source tree and of the test. The others run in bash; commands that would
change the machine (useradd, chown, systemctl) are stand-ins that record
how they were called. Each block is one case of the table below, found by
its first comment line, so a new example without a case fails."""

import os
import shutil
import signal
import stat
import subprocess
import tempfile
import threading
import time
import unittest

from harness.caller import Caller
from harness.ports import free_port
from harness.texts import SELECTION_PROMPT, scan_all
from manual_text import SOURCE_DIR, code_blocks

# Stand-ins for the commands that change the machine: each records its call.
RECORDING_COMMANDS = ("useradd", "chown", "systemctl")

IAC = 255


def without_telnet_commands(data):
    """The caller's text: IAC command sequences (options) taken out."""
    text, i = bytearray(), 0
    while i < len(data):
        if data[i] == IAC and i + 1 < len(data):
            i += 3 if data[i + 1] in (251, 252, 253, 254) else 2
            continue
        text.append(data[i])
        i += 1
    return bytes(text)


def telnet_call(port):
    """A caller who scans all conferences and answers every pause with
    Enter; returns the text received until the door let go of the call."""
    caller = Caller.dial(port, timeout=60)
    caller.play(scan_all(8), timeout=60)
    caller.close()
    return without_telnet_commands(bytes(caller.received))


class ManualExamples(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.blocks = {cls.title(block): block for block in code_blocks("sh")}

    @staticmethod
    def title(block):
        return block.splitlines()[0].lstrip("# ").split(":")[0]

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="kvscan-manual-")
        self.addCleanup(shutil.rmtree, self.root, True)
        self.srv = os.path.join(self.root, "srv", "bbs")
        shutil.copytree(os.path.join(SOURCE_DIR, "sample"), self.srv)
        bin_dir = os.path.join(self.root, "bin")
        os.makedirs(bin_dir)
        os.symlink(os.environ["KVSCAN_BIN"], os.path.join(bin_dir, "kvscan"))
        self.calls = os.path.join(self.root, "calls")
        for command in RECORDING_COMMANDS:
            path = os.path.join(bin_dir, command)
            with open(path, "w") as handle:
                handle.write(f'#!/bin/sh\necho "{command} $*" >> "{self.calls}"\n')
            os.chmod(path, 0o755)
        self.local_bin = os.path.join(self.root, "usr", "local", "bin")
        self.units = os.path.join(self.root, "etc", "systemd", "system")
        for directory in (self.local_bin, self.units):
            os.makedirs(directory)
        self.port = free_port()
        self.addCleanup(self.port.close)
        self.environment = {"PATH": bin_dir + ":/usr/bin:/bin:/usr/sbin:/sbin", "HOME": self.root,
                            "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "")}

    def text_of(self, title):
        places = {"/usr/share/kvscan/sample": os.path.join(SOURCE_DIR, "sample"),
                  "/usr/share/doc/kvscan/examples": os.path.join(SOURCE_DIR, "dist", "linux"),
                  "/usr/local/bin": self.local_bin, "/etc/systemd/system": self.units,
                  "/srv/bbs": self.srv, "2323": str(self.port.number)}
        text = self.blocks[title]
        for place, here in places.items():
            text = text.replace(place, here)
        return text

    def run_block(self, title, keys=b""):
        return subprocess.run(["bash", "-e", "-c", self.text_of(title)], input=keys,
                              capture_output=True, env=self.environment, cwd=self.root, timeout=120)

    def recorded_calls(self):
        with open(self.calls) as handle:
            return handle.read().splitlines()

    def test_every_example_has_its_case(self):
        self.assertEqual(sorted(self.blocks), sorted(CASES))

    def test_quick_start(self):
        shutil.rmtree(self.srv)  # the example makes it of the packaged sample
        result = self.run_block("Quick start", keys=b"S")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(b"<<<<<     Running this program locally     >>>>>", result.stdout)
        self.assertIn(SELECTION_PROMPT + b"S", result.stdout)
        self.assertTrue(result.stdout.endswith(b"kvscan ended with exit code 0\n"))
        self.assertTrue(os.path.isdir(os.path.join(self.srv, "KV", "WORK")))
        left = [name for _, _, names in os.walk(self.srv) for name in names if name == "KVDOORS.DAT"]
        self.assertEqual(left, [], "the local test leaves no door file in the host tree")

    def test_set_up_the_telnet_service(self):
        result = self.run_block("Set up the telnet service")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(os.access(os.path.join(self.local_bin, "kvscan-call"), os.X_OK))
        self.assertEqual(sorted(os.listdir(self.units)), ["kvscan.socket", "kvscan@.service"])
        for log in ("KV/WORK/CALLERS.LOG", "KV/DATA/HEYSYSOP.LOG", "PRIVATE.LOG"):
            self.assertTrue(os.path.isfile(os.path.join(self.srv, log)), log)
        calls = self.recorded_calls()
        self.assertEqual(calls[0], "useradd --system --user-group --no-create-home "
                                   "--shell /usr/sbin/nologin kvscan")
        self.assertEqual(calls[1], "chown kvscan:kvscan KV/WORK/CALLERS.LOG KV/DATA/HEYSYSOP.LOG "
                                   "PRIVATE.LOG")
        self.assertEqual(calls[2:], ["systemctl daemon-reload", "systemctl enable --now kvscan.socket"])
        with open(os.path.join(self.units, "kvscan@.service")) as handle:
            service = handle.read()
        self.assertIn("ExecStart=/usr/local/bin/kvscan-call\nUser=kvscan\nGroup=kvscan\n", service)

    @unittest.skipUnless(os.geteuid() == 0, "runuser needs root")
    def test_check_of_the_doors_user(self):
        title = "Check what the door's user can read and write"
        self.blocks[title] = self.blocks[title].replace("user=kvscan", "user=nobody")
        hidden = self.run_block(title)
        self.assertEqual(hidden.returncode, 0, hidden.stderr)
        self.assertIn(b"nobody cannot read " + self.srv.encode() + b"/KV\n", hidden.stdout)
        # Everything readable, the three logs made and writable for all.
        for directory, _, _ in os.walk(self.root):
            os.chmod(directory, 0o755)
        for log in ("KV/WORK/CALLERS.LOG", "KV/DATA/HEYSYSOP.LOG", "PRIVATE.LOG"):
            path = os.path.join(self.srv, log)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            open(path, "a").close()
            os.chmod(path, 0o666)
        self.assertEqual(self.run_block(title).stdout, b"")
        private_log = os.path.join(self.srv, "PRIVATE.LOG")
        os.chmod(private_log, stat.S_IRUSR | stat.S_IWUSR)
        self.assertEqual(self.run_block(title).stdout,
                         b"nobody cannot write " + private_log.encode() + b"\n")

    def listener_case(self, title):
        shutil.copy(os.path.join(SOURCE_DIR, "dist", "linux", "kvscan-call"), self.local_bin)
        listener = subprocess.Popen(["bash", "-e", "-c", self.text_of(title)], env=self.environment,
                                    cwd=self.root, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                    start_new_session=True)
        self.addCleanup(self.stop, listener)
        # Two callers at once, each in a node directory of its own.
        results = [None, None]

        def call(slot):
            results[slot] = telnet_call(self.port.number)
        callers = [threading.Thread(target=call, args=(slot,)) for slot in (0, 1)]
        for caller in callers:
            caller.start()
        for caller in callers:
            caller.join(90)
        for text in results:
            self.assertIsNotNone(text)
            self.assertIn(b"MESSAGE BASE STATISTICS", text)
            self.assertIn(b"Use Option \"Y\" on the Message Menu to read your messages...", text)
        nodes = os.path.join(self.srv, "NODES")
        deadline = time.monotonic() + 10
        while os.listdir(nodes) and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(os.listdir(nodes), [], "every call's node directory goes at its end")

    @staticmethod
    def stop(listener):
        os.killpg(listener.pid, signal.SIGTERM)
        listener.communicate(timeout=30)

    def test_systemd_socket_activate(self):
        self.listener_case("Serve telnet callers on port 2323 with systemd-socket-activate")

    def test_socat(self):
        self.listener_case("Serve telnet callers on port 2323 with socat")


CASES = ["Quick start", "Set up the telnet service",
         "Serve telnet callers on port 2323 with systemd-socket-activate",
         "Serve telnet callers on port 2323 with socat",
         "Check what the door's user can read and write"]

if __name__ == "__main__":
    unittest.main()

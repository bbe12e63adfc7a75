"""Runs every Linux command example of the manual (its ```sh blocks) with
the built kvscan: /srv/bbs stands for a copy of the sample host in a
temporary directory and port 2323 for a free port. A block that is a
script (#! first) is saved where its second line says; the others run in
bash. Each block is one case of the table below, found by its first
comment line, so a new example without a case fails."""

import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import unittest

from harness.caller import Caller
from harness.ports import free_port
from harness.texts import SELECTION_PROMPT, scan_all
from manual_text import SOURCE_DIR, code_blocks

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
        lines = block.splitlines()
        first = lines[1] if lines[0].startswith("#!") else lines[0]
        return first.lstrip("# ").split(":")[0]

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="kvscan-manual-")
        self.addCleanup(shutil.rmtree, self.root, True)
        self.srv = os.path.join(self.root, "srv", "bbs")
        shutil.copytree(os.path.join(SOURCE_DIR, "sample"), self.srv)
        bin_dir = os.path.join(self.root, "bin")
        os.makedirs(bin_dir)
        os.symlink(os.environ["KVSCAN_BIN"], os.path.join(bin_dir, "kvscan"))
        self.port = free_port()
        self.addCleanup(self.port.close)
        self.environment = {"PATH": bin_dir + ":/usr/bin:/bin", "HOME": self.root,
                            "ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "")}

    def text_of(self, title):
        return (self.blocks[title].replace("/srv/bbs", self.srv)
                .replace("2323", str(self.port.number)))

    def run_block(self, title, keys=b""):
        return subprocess.run(["bash", "-e", "-c", self.text_of(title)], input=keys,
                              capture_output=True, env=self.environment, cwd=self.root, timeout=120)

    def save_script(self, title):
        text = self.text_of(title)
        path = text.splitlines()[1].lstrip("# ").split(":")[0]
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, 0o755)

    def test_every_example_has_its_case(self):
        self.assertEqual(sorted(self.blocks), sorted(CASES))

    def test_local_test_mode(self):
        result = self.run_block("Try the door at the console in local test mode", keys=b"S")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(b"<<<<<     Running this program locally     >>>>>", result.stdout)
        self.assertIn(SELECTION_PROMPT + b"S", result.stdout)
        self.assertTrue(result.stdout.endswith(b"kvscan ended with exit code 0\n"))

    def listener_case(self, title):
        self.save_script("/srv/bbs/bin/kvscan-call")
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


CASES = ["Try the door at the console in local test mode", "/srv/bbs/bin/kvscan-call",
         "Serve telnet callers on port 2323 with systemd-socket-activate",
         "Serve telnet callers on port 2323 with socat"]

if __name__ == "__main__":
    unittest.main()

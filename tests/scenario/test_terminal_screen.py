"""The local screen and keyboard of the real kvscan: on a terminal (a tmux
pane) the screen is drawn and keys are decoded; with the keyboard on a pipe
every byte is a key. A local scan of the bundled sample host."""

import itertools
import os
import re
import shlex
import shutil
import subprocess
import tempfile
import time
import unittest

from harness.caller import Caller
from harness.fast_clock import forget_fast_clock, with_fast_clock
from harness.ports import free_port
from make_host import write_door_file

SOURCE_DIR = os.environ["KVSCAN_SOURCE_DIR"]
BINARY = os.environ["KVSCAN_BIN"]
SELECTION_PROMPT = "MESSAGE SCAN SELECTION [A Q S] "
MORE_PROMPT = "More: <S>top, <N>onStop, < ENTER > to continue? "


class LocalRun:
    """A temporary current directory; the sample host is drive C:."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="kvscan-screen-")
        self.env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "QJ": "ZAP",
                    "KVSCAN_DRIVE_C": os.path.join(SOURCE_DIR, "sample"), "LANG": "C.UTF-8"}
        self.args = [BINARY, "/L", "/P=C:\\KV\\", "/NOLOG"]

    def close(self):
        shutil.rmtree(self.dir, True)


class Pane:
    """kvscan in an 80 x 25 tmux pane; its exit code lands in a file."""
    numbers = itertools.count()

    def __init__(self, run, extra_env=None):
        self.socket = "kvscan-screen-%d-%d" % (os.getpid(), next(Pane.numbers))
        self.code_file = os.path.join(run.dir, "exit-code")
        env = dict(run.env, **(extra_env or {}))
        assignments = " ".join("%s=%s" % (k, shlex.quote(v)) for k, v in env.items())
        command = "cd %s && env -i TERM=tmux-256color %s %s; echo $? > %s; sleep 60" % (
            shlex.quote(run.dir), assignments, " ".join(shlex.quote(a) for a in run.args),
            shlex.quote(self.code_file))
        self.tmux("new-session", "-d", "-x", "80", "-y", "25", command)

    def tmux(self, *args):
        return subprocess.run(["tmux", "-u", "-f", "/dev/null", "-L", self.socket] + list(args),
                              check=True, capture_output=True, text=True).stdout

    def keys(self, *keys):
        self.tmux("send-keys", *keys)

    def screen(self, colours=False):
        return self.tmux("capture-pane", "-p", *(["-e"] if colours else [])).split("\n")[:25]

    def wait_for(self, text, timeout=30):
        text = text.rstrip()  # the pane gives no trailing spaces
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if any(text in line for line in self.screen()):
                return
            time.sleep(0.05)
        raise AssertionError("%r never appeared; the screen:\n%s" % (text, "\n".join(self.screen())))

    def exit_code(self, timeout=30):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if os.path.exists(self.code_file):
                with open(self.code_file) as f:
                    text = f.read().strip()
                if text:
                    return int(text)
            time.sleep(0.05)
        raise AssertionError("kvscan did not end; the screen:\n%s" % "\n".join(self.screen()))

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)


@unittest.skipUnless(shutil.which("tmux"), "tmux is not installed")
class OnATerminal(unittest.TestCase):
    def setUp(self):
        self.run_ = LocalRun()
        self.addCleanup(self.run_.close)

    def pane(self, extra_env=None):
        pane = Pane(self.run_, extra_env)
        self.addCleanup(pane.close)
        return pane

    def test_the_scan_answers_its_prompts_and_the_last_screen_stays(self):
        dump = os.path.join(self.run_.dir, "screen.bin")
        pane = self.pane({"KVSCAN_SCREEN_DUMP": dump})
        pane.wait_for(SELECTION_PROMPT)
        pane.keys("x", "z", "F1", "C-c")  # refused keys: no echo, no answer, no end
        time.sleep(0.3)
        prompt_line = [line for line in pane.screen() if SELECTION_PROMPT.rstrip() in line]
        self.assertEqual(prompt_line, [SELECTION_PROMPT.rstrip()])
        pane.keys("a")
        pane.wait_for(MORE_PROMPT.rstrip())
        screen = pane.screen()
        self.assertIn(SELECTION_PROMPT + "A", screen)
        pane.keys("Enter")
        self.assertEqual(pane.exit_code(), 0)
        final = pane.screen()
        self.assertIn(SELECTION_PROMPT + "A", final)  # no alternate screen: it stays
        with open(dump, "rb") as f:
            cells = f.read()
        self.assertEqual(len(cells), 4000)
        rows = ["".join(chr(cells[160 * r + 2 * c]) for c in range(80)).rstrip() for r in range(25)]
        self.assertEqual([line.rstrip() for line in final[:25]][:20], rows[:20])
        self.assertTrue(all(cells[i] == 0x07 for i in range(1, 4000, 2)))

    def test_alt_f2_ends_the_wait_at_once_with_exit_code_0(self):
        pane = self.pane()
        pane.wait_for(SELECTION_PROMPT)
        started = time.monotonic()
        pane.keys("M-F2")
        self.assertEqual(pane.exit_code(), 0)
        self.assertLess(time.monotonic() - started, 5)
        self.assertTrue(any(SELECTION_PROMPT.rstrip() in line for line in pane.screen()))


    def test_a_remote_call_shows_the_status_rows_until_the_normal_end(self):
        write_door_file(os.path.join(self.run_.dir, "KVDOORS.DAT"), 0, "Sysop", security_level=999,
                        baud_rate=19200, com_port=1, system_dir="C:\\KV\\")
        line_port = free_port()
        self.addCleanup(line_port.close)
        dump = os.path.join(self.run_.dir, "screen.bin")
        self.run_.args = [BINARY, "/NOLOG"]
        pane = self.pane({"KVSCAN_COM1": "listen:127.0.0.1:%d" % line_port.number,
                          "KVSCAN_SCREEN_DUMP": dump})
        caller = Caller.dial(line_port.number, timeout=30)
        self.addCleanup(caller.close)
        caller.read_until(SELECTION_PROMPT.encode())
        pane.wait_for("\u2550" * 80)  # the wait's first pass draws the rows
        screen = pane.screen()
        self.assertRegex(screen[0], r"^ +Sysop  has \d+ minutes left *$")
        self.assertEqual(screen[2], "\u2550" * 80)
        self.assertIn("\x1b[44m", pane.screen(colours=True)[0])  # on blue
        caller.send(b"s")
        self.assertEqual(pane.exit_code(), 0)
        with open(dump, "rb") as f:
            cells = f.read()
        # The normal end puts back the four top rows saved at the start.
        self.assertEqual(cells[:640], b" \x07" * 320)
        self.assertIn(SELECTION_PROMPT + "S", pane.screen())


    def test_keys_of_the_terminal_arrive_as_pc_keys(self):
        self.run_.args = [os.environ["KVSCAN_KEY_CODES"]]
        pane = self.pane()
        pane.wait_for("keys")
        keys = [("F1", 187), ("F10", 196), ("F11", 139), ("F12", 140), ("Up", 200), ("Down", 208),
                ("Left", 203), ("Right", 205), ("Home", 199), ("End", 207), ("PPage", 201),
                ("NPage", 209), ("IC", 210), ("DC", 211), ("BTab", 143), ("M-a", 158), ("M-z", 172),
                ("M-1", 248), ("M-0", 135), ("M-F1", 232), ("M-F2", 233), ("M-F10", 241),
                ("S-F1", 212), ("C-F10", 231), ("C-F11", 143), ("Enter", 13), ("BSpace", 8),
                ("a", 97), ("Q", 81), ("C-a", 1), ("C-c", 3)]
        for key, _ in keys:
            pane.keys(key)
            time.sleep(0.03)  # Esc-prefixed keys must not run together
        expected = " ".join(str(code) for _, code in keys)
        deadline = time.monotonic() + 30
        shown = ""
        while shown != expected and time.monotonic() < deadline:
            time.sleep(0.05)
            # The codes run on from row 2, wrapping after column 80.
            shown = "".join(line.ljust(80) for line in pane.screen()[1:]).rstrip()
        self.assertEqual(shown, expected)
        pane.keys("Escape")
        self.assertEqual(pane.exit_code(), 0)


class KeysFromAPipe(unittest.TestCase):
    def setUp(self):
        self.run_ = LocalRun()
        self.addCleanup(self.run_.close)

    def run_with_keys(self, keys, faketime=None):
        """Types `keys` once the menu's prompt is shown, then ends the input."""
        env = dict(self.run_.env)
        command = self.run_.args
        if faketime:
            with_fast_clock(env, faketime)
        process = subprocess.Popen(command, cwd=self.run_.dir, env=env,
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(process.kill)
        console = Caller(process.stdout.fileno(), process.stdin.fileno())
        console.answer([(SELECTION_PROMPT.encode(), keys)], timeout=60)
        process.stdin.close()
        out = console.read_to_end(timeout=60)
        process.stdout.close()
        code = process.wait()
        forget_fast_clock(process.pid)
        return code, out

    def test_nul_introduces_the_scan_code_of_alt_f2(self):
        code, out = self.run_with_keys(b"xz\x00\x69A")
        self.assertEqual(code, 0)
        self.assertTrue(out.endswith(SELECTION_PROMPT.encode()), out[-200:])

    def test_at_the_end_of_input_the_wait_runs_into_the_log_off(self):
        code, out = self.run_with_keys(b"", faketime="+0 x100")
        self.assertEqual(code, 0)
        self.assertTrue(out.endswith(
            SELECTION_PROMPT.encode() + b"\a\a\a"
            b"\r\nYou have another minute to execute a\r\ncommand or you will be logged off!\r\n"
            + SELECTION_PROMPT.encode() +
            b"\r\n\r\nYou are being logged off! \r\nYou have not pressed a key for 3 minutes!\r\n\r\n"),
            out[-300:])


if __name__ == "__main__":
    unittest.main()

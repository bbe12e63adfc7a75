"""A hostile caller on the line: keys typed far ahead, a telnet caller who
floods negotiation without ever reading, subnegotiations of any length,
and keys the menu ignores at the line's full rate. The door takes what
was typed at once, stays small and asleep while held, ends the call at its
limit, and spends little on keys it ignores."""

import os
import shutil
import subprocess
import tempfile
import threading
import time
import unittest
import zlib

from kvscenario import LOCAL_ARGS, SELECTION_PROMPT, Site
from harness.caller import Caller
from harness.comparison import screen_row
from harness.node import Node
from remote_caller import START_OF_DAY, TEN_O_CLOCK, door_file, telnet_data
from test_remote_line import OUT_OF_TIME, mail_host

IAC, SB, SE = b"\xff", b"\xfa", b"\xf0"
NAWS, COMPRESS2 = b"\x1f", b"\x56"
SKIPPED = b"S\r\n\r\n"  # the menu's S, the door's last words
TEN_TIMES = START_OF_DAY + " x10"
HUNDRED_TIMES = START_OF_DAY + " x100"
# Keys the menu ignores (none of A, Q, S, Enter, NUL, XON or XOFF), a tenth
# of a second of a 115,200-bit/s line at a time.
JUNK = (b"bcdefghijklmnoprtuvwxyz0123456789" * 35)[:1152]
MIB = 1024 * 1024


def program_pid(door):
    """The kvscan process itself, below faketime when it runs there."""
    pid = door.process.pid
    deadline = time.monotonic() + 10
    while not os.readlink("/proc/%d/exe" % pid).endswith("kvscan"):
        with open("/proc/%d/task/%d/children" % (pid, pid)) as children:
            below = children.read().split()
        if below:
            pid = int(below[0])
        elif time.monotonic() > deadline:
            raise AssertionError("no kvscan below process %d" % door.process.pid)
        else:
            time.sleep(0.01)
    return pid


def sanitized(pid):
    """Is the binary the sanitizer build? It is many times slower and
    larger, so its bounds are those of growth, not of the release build."""
    with open("/proc/%d/maps" % pid) as maps:
        return "libasan" in maps.read()


def in_time(pid):
    """The time S may take after the keys typed ahead: 0.11 s in the release
    build, about 1 s in the sanitizer build (more on a busy machine); 500 s
    at the eight keys a second of a door that sleeps between them."""
    return 5.0 if sanitized(pid) else 0.2


def process_status(pid):
    """Peak and current resident size (bytes) and CPU time used (ticks)."""
    with open("/proc/%d/status" % pid) as f:
        fields = dict(line.split(":", 1) for line in f)
    with open("/proc/%d/stat" % pid) as f:
        times = f.read().rsplit(")", 1)[1].split()
    return (int(fields["VmHWM"].split()[0]) * 1024, int(fields["VmRSS"].split()[0]) * 1024,
            int(times[11]) + int(times[12]))


class TypedAhead(unittest.TestCase):
    """S typed after thousands of other keys ends the run at once: the door
    never sleeps while keys are waiting in its ring."""


    def test_caller_types_thousands_of_keys_ahead_then_s(self):
        # A DTE-locked line throttles a full ring with XOFF alone; without
        # the lock the driver would drop DTR, which hangs up a socket.
        for keys, option, dte_lock in ((4000, "", True), (4000, ",telnet", True), (80, "", False)):
            with self.subTest(keys=keys, option=option):
                site = Site(mail_host(1))
                door_file(site, dte_lock=dte_lock)
                door = Node(site, listen=True, telnet=option == ",telnet")
                self.addCleanup(door.process.kill)
                caller = door.dial()
                caller.read_until(SELECTION_PROMPT)
                bound = in_time(door.process.pid)
                menu_end = len(caller.received)
                typed = time.monotonic()
                caller.send(b"x" * keys + b"S")
                self.assertEqual(door.finish(timeout=10), 0)
                took = time.monotonic() - typed
                caller.read_to_end()
                self.assertTrue(telnet_data(bytes(caller.received[menu_end:])).endswith(SKIPPED))
                self.assertLess(took, bound)

    def test_local_keyboard_types_thousands_of_keys_ahead_then_s(self):
        site = Site(mail_host(1))
        environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "KVSCAN_DRIVE_C": site.c,
                       "QJ": "ZAP"}
        door = subprocess.Popen([os.environ["KVSCAN_BIN"]] + LOCAL_ARGS.split(), cwd=site.work,
                                env=environment, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(door.kill)
        console = Caller(door.stdout.fileno())
        console.read_until(SELECTION_PROMPT)
        bound = in_time(door.pid)
        typed = time.monotonic()
        door.stdin.write(b"x" * 4000 + b"S")
        door.stdin.flush()
        self.assertEqual(door.wait(10), 0)
        took = time.monotonic() - typed
        self.assertTrue(console.read_to_end().endswith(SKIPPED))
        self.assertLess(took, bound)
        door.stdin.close()
        door.stdout.close()


class NegotiationFlood(unittest.TestCase):
    """A telnet caller sends IAC DO 0 / IAC DONT 0 as fast as it can and
    reads nothing: the door stops reading once its answers back up, so it
    stays small and mostly asleep; the call ends at its time limit, or at
    once when the held caller hangs up."""

    def call(self, minutes):
        site = Site(mail_host(1))
        door_file(site, minutes=minutes, time_on=TEN_O_CLOCK)
        door = Node(site, listen=True, telnet=True, faketime=TEN_TIMES)
        self.addCleanup(door.process.kill)
        caller = door.dial()
        caller.read_until(SELECTION_PROMPT)
        return door, caller, program_pid(door)

    def test_a_caller_who_never_reads_is_held_and_the_call_ends_at_its_limit(self):
        minutes = 2  # 120 seconds of flood: 12 seconds at ten times the speed
        door, caller, pid = self.call(minutes)
        release = not sanitized(pid)
        _, resident_at_menu, cpu_at_menu = process_status(pid)
        flooded = time.monotonic()
        flood = Flood(caller.fd, door, pid)
        self.assertEqual(door.finish(timeout=60), 0)
        took = time.monotonic() - flooded
        flood.join()
        self.assertTrue(bytes(door.console).endswith(OUT_OF_TIME), bytes(door.console)[-200:])
        self.assertLess(abs(took - minutes * 60 / 10), 3)
        peak, _, cpu = flood.samples[-1]
        if release:
            self.assertLessEqual(peak, 8 * MIB)
        else:
            self.assertLess(peak - resident_at_menu, 2 * MIB)
        # Once the socket buffers are full the caller is held, and the door
        # sleeps until the caller reads (the sanitizer build is still
        # working through the buffers when the call ends).
        self.assertIsNotNone(flood.held, "the caller's writes never stopped")
        held_time, held_cpu = flood.held
        if release:
            used = (cpu - held_cpu) / os.sysconf("SC_CLK_TCK")
            self.assertLess(used, 0.1 * (time.monotonic() - held_time))

    def test_a_held_caller_who_hangs_up_ends_the_run_at_once(self):
        door, caller, pid = self.call(60)
        flood = Flood(caller.fd, door, pid)
        deadline = time.monotonic() + 30
        while flood.held is None:
            self.assertLess(time.monotonic(), deadline, "the caller's writes never stopped")
            time.sleep(0.1)
        flood.stop.set()
        flood.join()
        caller.close()
        hung_up = time.monotonic()
        self.assertEqual(door.finish(timeout=30), 0)
        self.assertLess(time.monotonic() - hung_up, 3)
        self.assertTrue(bytes(door.console).endswith(SELECTION_PROMPT + b"\r\n"), bytes(door.console)[-200:])


class Flood(threading.Thread):
    """IAC DO 0 and IAC DONT 0 written as fast as the line takes them, never
    a byte read, until the door ends or `stop` is set; `samples` are the
    door's process status meanwhile, `held` the time and CPU ticks when no
    write had gone through for a second."""

    def __init__(self, fd, door, pid):
        super().__init__(daemon=True)
        self.fd, self.door, self.pid = fd, door, pid
        self.samples = []
        self.held = None
        self.stop = threading.Event()
        self.start()

    def run(self):
        os.set_blocking(self.fd, False)
        requests = (IAC + b"\xfd\x00" + IAC + b"\xfe\x00") * 1000
        last_write = time.monotonic()
        while self.door.process.poll() is None and not self.stop.is_set():
            try:
                self.samples.append(process_status(self.pid))
                os.write(self.fd, requests)
                last_write = time.monotonic()
            except BlockingIOError:
                if self.held is None and time.monotonic() - last_write > 1:
                    self.held = (time.monotonic(), self.samples[-1][2])
                time.sleep(0.05)
            except OSError:  # the door has gone
                return


def assert_next_key_is_s(test, sent):
    """Sends `sent` and then S at a telnet caller's menu: nothing before the
    S may be a key, so the door's answer is the S alone."""
    site = Site(mail_host(1))
    door_file(site, dte_lock=True)
    door = Node(site, listen=True, telnet=True)
    test.addCleanup(door.process.kill)
    caller = door.dial()
    caller.read_until(SELECTION_PROMPT)
    menu_end = len(caller.received)
    caller.send(sent + b"S")
    test.assertEqual(door.finish(timeout=30), 0)
    caller.read_to_end()
    test.assertEqual(telnet_data(bytes(caller.received[menu_end:])), SKIPPED)


class LongSubnegotiation(unittest.TestCase):
    """No byte of a subnegotiation body becomes a key, whatever its length;
    the S after it is the caller's next key."""

    def test_subnegotiation_bodies_of_any_length_are_never_keys(self):
        bodies = {"short": b"\x00\x50\x00\x19", "just over the library's buffer": b"A" * 16386,
                  "long": b"A" * 100000, "doubled IACs": (b"A" + IAC + IAC) * 10000,
                  "ended by another command": b"A" * 20000 + IAC + b"\xfd\x00"}
        for name, body in bodies.items():
            with self.subTest(body=name):
                end = b"" if body.endswith(b"\xfd\x00") else IAC + SE
                assert_next_key_is_s(self, IAC + SB + NAWS + body + end)


class UnaskedCompression(unittest.TestCase):
    """A caller who starts compression the door never offered: the start is
    a subnegotiation like any other and what follows is read as it came, so
    a deflated long body of A's starts no scan and the S after it is the
    caller's next key."""

    def test_a_compression_start_inflates_nothing(self):
        deflated = zlib.compress(IAC + SB + NAWS + b"A" * 20000 + IAC + SE + b"A")
        self.assertFalse(set(deflated.lower()) & set(b"aqs"))  # no menu key among the raw bytes
        assert_next_key_is_s(self, IAC + SB + COMPRESS2 + IAC + SE + deflated)


def send_junk(caller, seconds, until=None):
    """JUNK every tenth of a second for `seconds`, or until `until()`."""
    end = time.monotonic() + seconds
    due = time.monotonic()
    while time.monotonic() < end and not (until and until()):
        caller.send(JUNK)
        due += 0.1
        time.sleep(max(due - time.monotonic(), 0))


class JunkAtTheMenu(unittest.TestCase):
    """Keys the menu ignores, as fast as a 115,200-bit/s line brings them:
    the status rows are drawn again only when what they show changes, or
    once a second, so the junk costs the door about what it costs one
    without the rows (/NOLABELS), and under 5 % of a core in the release
    build; the rows still show the minutes left."""

    SECONDS = 3

    def cpu_share(self, arguments):
        """The share of a core the door used over SECONDS of junk, and
        whether it is the sanitizer build."""
        site = Site(mail_host(1))
        door_file(site, dte_lock=True, baud=115200)
        door = Node(site, arguments, listen=True)
        self.addCleanup(door.process.kill)
        caller = door.dial()
        caller.read_until(SELECTION_PROMPT)
        pid = program_pid(door)
        sanitizer = sanitized(pid)
        _, _, before = process_status(pid)
        began = time.monotonic()
        send_junk(caller, self.SECONDS)
        _, _, after = process_status(pid)
        share = 100.0 * (after - before) / os.sysconf("SC_CLK_TCK") / (time.monotonic() - began)
        caller.send(b"S")
        self.assertEqual(door.finish(timeout=60), 0)
        return share, sanitizer

    def test_junk_at_line_rate_costs_about_what_it_costs_without_the_rows(self):
        with_rows, sanitizer = self.cpu_share("/NOLOG")
        without_rows, _ = self.cpu_share("/NOLOG /NOLABELS")
        self.assertLess(with_rows, 1.5 * without_rows + 3, (with_rows, without_rows))
        if not sanitizer:
            self.assertLessEqual(with_rows, 5.0)

    def test_the_rows_show_the_minutes_left_while_junk_comes(self):
        # Four minutes from 10:00:00 at a hundred times the speed: the caller
        # hangs up at 10:03:30, when one minute is shown, and a hang-up
        # leaves the rows standing.
        dump = os.path.join(tempfile.mkdtemp(prefix="kvscan-dump-"), "screen.bin")
        self.addCleanup(shutil.rmtree, os.path.dirname(dump), True)
        site = Site(mail_host(1))
        door_file(site, minutes=4, time_on=TEN_O_CLOCK, dte_lock=True, baud=115200)
        door = Node(site, listen=True, faketime=HUNDRED_TIMES, env={"KVSCAN_SCREEN_DUMP": dump})
        self.addCleanup(door.process.kill)
        caller = door.dial()
        caller.read_until(SELECTION_PROMPT)
        simulated = lambda: (time.monotonic() - door.started) * 100  # noqa: E731
        self.assertLess(simulated(), 150, "the door started too slowly for the case")
        send_junk(caller, 10, until=lambda: simulated() >= 210)
        caller.close()
        self.assertEqual(door.finish(timeout=30), 0)
        with open(dump, "rb") as f:
            shown, colours = screen_row(f.read(), 1)
        self.assertEqual(shown.strip(), "Sysop  has 1 minutes left")
        self.assertEqual(colours, {0x1E})


if __name__ == "__main__":
    unittest.main()

"""Host files that are no DOS files: a FIFO that nobody writes, files of
4 GiB or more. Each open is refused as a directory is (5: Access denied),
so the run ends within its retry time with the report that names the file,
or goes on as a missing file lets it; nothing waits for ever and no host
file changes."""

import concurrent.futures
import contextlib
import os
import re
import stat
import threading
import time
import unittest

from kvscenario import SELECTION_PROMPT, Caller, Conference, Host, Message, Site, error_report, \
    write_door_file

SYSOP = "Sysop"
FAST = "@2026-12-22 10:00:00 x100"
DENIED = b"5: Access denied"
# The ten seconds of retries take a tenth of a second on the fast clock.
RETRY_TIME = 10


@contextlib.contextmanager
def stand_in(test, site, path, make, check):
    """Replaces the host file `path` with what `make` makes there; after the
    run `check` holds for it and every other host file is as it was."""
    os.remove(path)
    before = site.tree_hashes()
    make(path)
    yield
    test.assertTrue(check(os.lstat(path)), path)
    os.remove(path)
    test.assertEqual(site.tree_hashes(), before)


def fifo_stand_in(test, site, path):
    return stand_in(test, site, path, os.mkfifo, lambda info: stat.S_ISFIFO(info.st_mode))


def sparse(size):
    def make(path):
        with open(path, "wb") as f:
            f.truncate(size)
        os.chmod(path, 0o444)
    return make


def mail_host():
    return Host([Conference(0, False, [Message(1, to=SYSOP), Message(2)], last_read=[0]),
                 Conference(0, False, [Message(1)], last_read=[0])], [Caller(SYSOP)])


class Fifos(unittest.TestCase):
    def test_a_fifo_nobody_writes_is_refused_as_a_directory_is(self):
        # (host file, the run's arguments, what the console ends with)
        cases = [
            (("DATA", "KVUSERS.DAT"), None, error_report(DENIED, b"Unable to open user file")),
            (("KVMCONF.DAT",), None, error_report(DENIED, b"Unable to open conference file")),
            (("MSGS", "KVMSG01.IDX"), None, error_report(DENIED, b"Unable to open Indx file")),
            (("MSGS", "KVMSG01.LMR"), None, error_report(DENIED, b"Unable to open Indx file")),
        ]
        for parts, args, ending in cases:
            with self.subTest(parts[-1]):
                site = Site(mail_host())
                with fifo_stand_in(self, site, site.path(*parts)):
                    began = time.monotonic()
                    result = site.run(dialogue=[(SELECTION_PROMPT, b"A")], faketime=FAST)
                    self.assertLess(time.monotonic() - began, RETRY_TIME)
                self.assertEqual(result.code, 0)
                self.assertTrue(result.out.endswith(ending), result.out[-300:])

    def test_a_fifo_as_door_file_or_command_file(self):
        site = Site(mail_host())
        door_file = os.path.join(site.work, "KVDOORS.DAT")
        write_door_file(door_file, 0, SYSOP)
        os.remove(door_file)
        os.mkfifo(door_file)
        before = site.tree_hashes()
        result = site.run("/P=C:\\KV\\ /NOLOG", local=False, faketime=FAST)
        self.assertEqual(result.code, 0)
        self.assertEqual(result.out, b"Unable to find KVDOORS.DAT\r\n" + DENIED + b"\r\n")
        self.assertEqual(site.tree_hashes(), before)

        os.remove(door_file)  # local mode writes its own
        os.mkfifo(os.path.join(site.work, "SWITCHES.TXT"))
        result = site.run("/L /P=C:\\KV\\ /NOLOG /cmdline=SWITCHES.TXT", faketime=FAST,
                          dialogue=[(b"Press ENTER to continue", b"\r"),
                                    (SELECTION_PROMPT, b"S")])
        self.assertEqual(result.code, 0)
        self.assertIn(b"Unable to find SWITCHES.TXT anywhere in your PATH\r\n", result.out)
        self.assertIn(SELECTION_PROMPT + b"S\r\n", result.out)
        self.assertEqual(site.tree_hashes(), before)


class DoorFilesOfAnySize(unittest.TestCase):
    """A door file is read as far as its first 64 KiB, where its lines lie:
    one of any size (up to the 4 GiB of a DOS file), with its lines or
    without line ends at all, is read in a moment and gives what its first
    64 KiB give."""

    SIZES = (64 * 1024, 100 << 20, (1 << 32) - 16)

    def run_with(self, lines, size):
        site = Site(mail_host())
        door_file = os.path.join(site.work, "KVDOORS.DAT")
        if lines:
            write_door_file(door_file, 0, SYSOP)
        with open(door_file, "ab") as f:
            f.truncate(size)  # the rest are NULs, no line end among them
        began = time.monotonic()
        result = site.run("/P=C:\\KV\\ /NOLOG", local=False, faketime=FAST,
                          dialogue=[(SELECTION_PROMPT, b"S")])
        self.assertLess(time.monotonic() - began, 5)
        return result.code, result.out

    def test_a_door_file_of_any_size_is_read_in_a_moment(self):
        for lines in (True, False):
            outcomes = []
            for size in self.SIZES:
                with self.subTest(lines=lines, size=size):
                    outcomes.append(self.run_with(lines, size))
            self.assertEqual(outcomes, outcomes[:1] * len(self.SIZES))
            if lines:
                self.assertIn(SELECTION_PROMPT, outcomes[0][1])  # its lines were read

class FourGigabytes(unittest.TestCase):
    FOUR = 1 << 32

    def test_an_index_of_four_gigabytes_or_more_is_no_dos_file(self):
        """Conference 1 is counted (Q, nothing queued) or scanned (A)."""
        counted = error_report(DENIED, b"Unable to open message indx for total")
        scanned = error_report(DENIED, b"Unable to open Indx file")
        # (index size, selection, what the console shows at the end)
        cases = [(self.FOUR - 16, b"Q", b"Total Messages Available: "),
                 (self.FOUR + 160, b"Q", counted),
                 (2 * self.FOUR - 16, b"A", scanned)]
        for size, selection, ending in cases:
            with self.subTest(size=size):
                site = Site(mail_host())
                index = site.path("MSGS", "KVMSG01.IDX")
                with stand_in(self, site, index, sparse(size),
                              lambda info: info.st_size == size and info.st_blocks == 0):
                    result = site.run(dialogue=[(SELECTION_PROMPT, selection)], faketime=FAST)
                self.assertEqual(result.code, 0)
                if ending.startswith(b"Total"):
                    self.assertIn(ending + b"268,435,456\r\n", result.out)
                else:
                    self.assertTrue(result.out.endswith(ending), result.out[-300:])


class PlainAppendingHost(unittest.TestCase):
    """A host that appends its own lines to CALLERS.LOG and HEYSYSOP.LOG with
    plain O_APPEND writes, taking no open modes or locks (as a host under an
    emulator does), while many failing runs append their error entries."""
    RUNS = 40
    CALLER_LINES = {b"        .    Unable to read user file",
                    b"        .    Error 100: Disk Read Error"}
    ALERT_LINES = {b"      .    Unable to read user file",
                   b"      .    Error (100) 100: Disk Read Error"}
    HEADER = re.compile(rb"    SYSOP issued warning on \d\d-\d\d-\d\d at \d\d:\d\d:\d\d "
                        rb"\( 0 baud \)$")

    def append_as_host(self, paths, stop, written):
        descriptors = [os.open(p, os.O_WRONLY | os.O_APPEND | os.O_CREAT, 0o644) for p in paths]
        number = 0
        while not stop.is_set():
            line = b"host line %06d of the host's own\r\n" % number
            for fd in descriptors:
                os.write(fd, line)
            written.append(line[:-2])
            number += 1
            time.sleep(0.0002)
        for fd in descriptors:
            os.close(fd)

    def check(self, text, written, door_lines, per_run, header=None):
        self.assertTrue(text.endswith(b"\r\n"))
        lines = text.split(b"\r\n")[:-1]
        self.assertEqual([l for l in lines if l.startswith(b"host ")], written,
                         "host lines lost or cut")
        door = [l for l in lines if not l.startswith(b"host ")]
        for line in door:
            self.assertTrue(line in door_lines or header and header.match(line), line)
        self.assertEqual(len(door), self.RUNS * per_run)

    def test_no_host_line_is_lost_and_every_line_is_whole(self):
        site = Site(mail_host())
        for n in range(self.RUNS):
            os.makedirs(os.path.join(site.work, "n%d" % n))
            write_door_file(os.path.join(site.work, "n%d" % n, "KVDOORS.DAT"), 3, SYSOP)
        before = site.tree_hashes()
        logs = [os.path.join(site.logs, "CALLERS.LOG"), site.path("DATA", "HEYSYSOP.LOG")]
        stop, written = threading.Event(), []
        host = threading.Thread(target=self.append_as_host, args=(logs, stop, written))
        host.start()
        try:
            with concurrent.futures.ThreadPoolExecutor(8) as pool:
                results = list(pool.map(lambda n: site.run(
                    "/P=C:\\KV\\ /LOG=D:\\CALLERS.LOG", local=False, faketime=FAST,
                    work=os.path.join(site.work, "n%d" % n)), range(self.RUNS)))
        finally:
            stop.set()
            host.join()
        for result in results:
            self.assertEqual(result.code, 0)
        with open(logs[0], "rb") as f:
            self.check(f.read(), written, self.CALLER_LINES, 2)
        with open(logs[1], "rb") as f:
            self.check(f.read(), written, self.ALERT_LINES, 3, self.HEADER)
        self.assertEqual(site.tree_hashes(), before)


if __name__ == "__main__":
    unittest.main()

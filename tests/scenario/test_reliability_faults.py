"""Faults a host meets: logs on a full disk or in read-only directories,
a read error in the middle of an index, DOS memory running out at each
allocation, the caller's line dropping at every stage, and a second node
given the same door file at once. Each run ends as the program's rules
say, with the report or the fatal end where one is due, never a crash,
and no host file changes."""

import concurrent.futures
import contextlib
import os
import tempfile
import time
import unittest

from harness.disk_faults import full_disk, immutable, root_only
from kvremote import Holder, RemoteCaller, remote_door_file, remote_node
from kvscenario import (BANNER, MORE_PROMPT, SELECTION_PROMPT, Caller, Conference, Host, Message,
                        Site, error_report, write_door_file)

SYSOP = "Sysop"
RECORD_MISSING = error_report(b"100: Disk Read Error", b"Unable to read user file")
# A caller at the console (a door file of 0 baud) whose record is missing:
# the error report at once.
FAILING_RUN = "/P=C:\\KV\\ /LOG=D:\\CALLERS.LOG"
CALLER_LINES = [b".    Unable to read user file", b".    Error 100: Disk Read Error"]
ALERT_LINES = [b".    Unable to read user file", b".    Error (100) 100: Disk Read Error"]
HOST_LOG = b"host log line \r\n" * 256  # exactly one 4 KiB page


def small_host():
    return Host([Conference(0, False, [Message(1), Message(2, to=SYSOP)], last_read=[0])],
                [Caller(SYSOP)])


def lines(data):
    return [] if data is None else data.split(b"\r\n")[:-1]


def failing_site():
    site = Site(small_host())
    write_door_file(os.path.join(site.work, "KVDOORS.DAT"), 3, SYSOP)
    return site


class LogFaults(unittest.TestCase):
    def run_failing(self, site, env=None):
        """The failing run, its standard error in `errors` of the result."""
        before = site.tree_hashes()
        with tempfile.TemporaryFile() as errors:
            result = site.run(FAILING_RUN, env=env, local=False, errors=errors)
            errors.seek(0)
            result.errors = errors.read()
        self.assertEqual(site.tree_hashes(), before)
        return result

    @root_only
    def test_a_full_disk_with_room_for_part_of_the_entry_gets_none_of_it(self):
        site = failing_site()
        log = HOST_LOG[:-6]  # six bytes of the log's page left, no page free
        with full_disk(log) as disk:
            result = self.run_failing(site, {"KVSCAN_DRIVE_D": disk})
            with open(os.path.join(disk, "CALLERS.LOG"), "rb") as f:
                self.assertEqual(f.read(), log, "part of an entry was written")
        self.assertEqual(result.code, 101)
        self.assertIn(b"Unable to write D:\\CALLERS.LOG: 101: Disk Write Error", result.out)

    @root_only
    def test_caller_log_on_a_full_disk_ends_with_the_write_result_after_the_report(self):
        site = failing_site()
        with full_disk(HOST_LOG) as disk:
            result = self.run_failing(site, {"KVSCAN_DRIVE_D": disk})
            with open(os.path.join(disk, "CALLERS.LOG"), "rb") as f:
                self.assertEqual(f.read(), HOST_LOG, "the host's log changed")
        self.assertEqual(result.code, 101, "the fatal end gives the write's result: a full disk")
        self.assertIn(b"Unable to write D:\\CALLERS.LOG: 101: Disk Write Error", result.out)
        self.assertIn(RECORD_MISSING, result.out, "the caller is told before the log fails")

    @root_only
    def test_read_only_directories_take_the_fallbacks_then_the_fatal_end(self):
        # (case, directories made read-only, exit code, caller-log lines by
        #  file, alert-log lines by file)
        cases = [
            ("caller log directory", ["logs"], 0,
             {"c/PRIVATE.LOG": CALLER_LINES}, {"c/KV/DATA/HEYSYSOP.LOG": ALERT_LINES}),
            ("data directory", ["c/KV/DATA"], 0,
             {"logs/CALLERS.LOG": CALLER_LINES}, {"work/ALERT.LOG": ALERT_LINES}),
            # The caller log's fatal end, in the alert log instead of the report.
            ("caller log and C:\\", ["logs", "c"], 5, {},
             {"c/KV/DATA/HEYSYSOP.LOG": [b".    Unable to open C:\\PRIVATE.LOG",
                                         b".    Error (5) 5: Access denied"]}),
            ("data and current directories", ["c/KV/DATA", "work"], 5,
             {"logs/CALLERS.LOG": CALLER_LINES}, {}),
        ]
        told = {"caller log and C:\\": b"kvscan: Unable to open C:\\PRIVATE.LOG: 5: Access denied\n",
                "data and current directories": b"kvscan: Unable to open ALERT.LOG: 5: Access denied\n"}
        for name, directories, code, caller_logs, alert_logs in cases:
            with self.subTest(name):
                site = failing_site()
                with immutable(*(os.path.join(site.dir, d) for d in directories)):
                    result = self.run_failing(site)
                self.assertEqual(result.code, code)
                self.assertIn(RECORD_MISSING, result.out, "the caller is told even with no log")
                # The end that no log could take is told on standard error.
                self.assertEqual(result.errors, told.get(name, b""))
                indent = {"logs/CALLERS.LOG": b"        ", "c/PRIVATE.LOG": b"",
                          "c/KV/DATA/HEYSYSOP.LOG": b"      ", "work/ALERT.LOG": b"  "}
                for path in ["logs/CALLERS.LOG", "c/PRIVATE.LOG"]:
                    want = [indent[path] + l for l in caller_logs.get(path, [])]
                    self.assertEqual(lines(site.read(*path.split("/"))), want, path)
                for path in ["c/KV/DATA/HEYSYSOP.LOG", "work/ALERT.LOG"]:
                    got = lines(site.read(*path.split("/")))
                    want = [indent[path] + l for l in alert_logs.get(path, [])]
                    self.assertEqual(got[1:], want, path)
                    self.assertEqual(len(got), len(want) + 1 if want else 0, path)

    @root_only
    def test_local_mode_in_a_read_only_directory_stops_at_the_io_check(self):
        site = Site(small_host())
        with immutable(site.work):
            result = site.run()
        self.assertEqual(result.code, 1)
        self.assertTrue(result.out.endswith(b"Unable to create the file KVDOORS.DAT\r\n"
                                            b"An unexpected I/O error has occurred\r\n"
                                            b"5: Access denied\r\nIO code of 5 was returned\r\n"),
                        result.out)


class IndexReadError(unittest.TestCase):
    def test_a_refused_read_in_the_middle_of_the_index_is_a_fatal_end(self):
        messages = [Message(n, to=SYSOP if n % 7 == 0 else "ALL") for n in range(1, 3001)]
        site = Site(Host([Conference(0, False, messages, last_read=[0])], [Caller(SYSOP)]))
        before = site.tree_hashes()
        # Another node holds entries 2600 to 2609 locked: the second block's read.
        with contextlib.ExitStack() as stack:
            holder = Holder(site.path("MSGS", "KVMSG01.IDX"), "0x42", 60, (2600 * 16, 160))
            stack.callback(holder.process.kill)
            result = site.run(dialogue=[(SELECTION_PROMPT, b"A")])
        self.assertEqual(result.code, 5)
        self.assertTrue(result.out.endswith(b"Searching Conference #1\r\n"
                                            b"Unable to read C:\\KV\\MSGS\\KVMSG01.IDX: 5: Access denied\r\n"),
                        result.out[-200:])
        self.assertEqual(site.tree_hashes(), before)


class MemoryExhausted(unittest.TestCase):
    def test_the_arena_running_out_at_each_allocation(self):
        """255 conference records (one block each) and the index buffer:
        every size of the arena ends in the report of the allocation that
        found no room, or in the whole scan."""
        conferences = [Conference(0, False, [Message(1, to=SYSOP)], last_read=[0])
                       for _ in range(255)]
        host = Host(conferences, [Caller(SYSOP)])
        site = Site(host)
        before = site.tree_hashes()
        conference_report = error_report(b"255: File disappeared",
                                         b"Unable to allocate confernece buffer")
        index_report = error_report(b"255: File disappeared", b"Unable to allocate index file buffer")

        def run(kilobytes):
            work = os.path.join(site.dir, "work%d" % kilobytes)
            os.makedirs(work)
            result = site.run(dialogue=[(SELECTION_PROMPT, b"A"), (MORE_PROMPT, b"N")],
                              env={"KVSCAN_DOS_MEMORY_KB": str(kilobytes)}, work=work)
            return kilobytes, result

        with concurrent.futures.ThreadPoolExecutor(8) as pool:
            results = sorted(pool.map(run, range(0, 84)))
        kinds = []
        for kilobytes, result in results:
            self.assertEqual(result.code, 0, kilobytes)
            if result.out.endswith(conference_report):
                kinds.append("conference")
            elif result.out.endswith(index_report):
                kinds.append("index")
            else:
                self.assertIn(b"Messages From You:        0\r\n", result.out, kilobytes)
                self.assertNotIn(b"unexpected error", result.out, kilobytes)
                kinds.append("scan")
        self.assertEqual(kinds, sorted(kinds, key=["conference", "index", "scan"].index), kinds)
        self.assertEqual(set(kinds), {"conference", "index", "scan"})
        self.assertEqual(site.tree_hashes(), before)


    def test_the_arena_running_out_on_a_remote_line(self):
        """The caller's rings are the program's own: however little DOS
        memory is left, the port opens and the caller gets the banner; the
        scan ends in the report of the allocation that found no room, which
        the caller reads and both logs hold."""
        site = Site(small_host())
        before = site.tree_hashes()
        reports = {"conference": b"Unable to allocate confernece buffer",
                   "index": b"Unable to allocate index file buffer"}

        def run(kilobytes):
            work = os.path.join(site.dir, "remote%d" % kilobytes)
            remote_door_file(work, 0, SYSOP)
            node = remote_node(site, work, "/P=C:\\KV\\ /LOG=CALLERS.LOG",
                               {"KVSCAN_DOS_MEMORY_KB": str(kilobytes)})
            caller = RemoteCaller(node, [(SELECTION_PROMPT, b"A"), (MORE_PROMPT, b" ")],
                                  timeout=20)
            received = caller.finish()
            code = node.finish()
            return kilobytes, code, received, site.read("remote%d" % kilobytes, "CALLERS.LOG")

        with concurrent.futures.ThreadPoolExecutor(8) as pool:
            results = sorted(pool.map(run, range(0, 52, 3)))
        kinds = []
        for kilobytes, code, received, caller_log in results:
            self.assertEqual(code, 0, kilobytes)
            self.assertIn(BANNER, received, kilobytes)
            kind = next((kind for kind, info in reports.items()
                         if received.endswith(error_report(b"255: File disappeared", info))), "scan")
            if kind == "scan":
                self.assertIn(b"New Messages To You:        1\r\n", received, kilobytes)
            else:
                self.assertIn(b".    " + reports[kind], caller_log, kilobytes)
            kinds.append(kind)
        self.assertEqual(kinds, sorted(kinds, key=["conference", "index", "scan"].index), kinds)
        self.assertEqual(set(kinds), {"conference", "index", "scan"})
        alert_log = site.read("c", "KV", "DATA", "HEYSYSOP.LOG")
        for kind, info in reports.items():
            self.assertEqual(alert_log.count(info), kinds.count(kind), kind)
        self.assertEqual(site.tree_hashes(), before)


class LineDrops(unittest.TestCase):
    """The caller hangs up: before the banner, at the menu, inside a "More"
    prompt, during the hang-up sequence. The run ends at once with exit
    code 0, writes no log and changes nothing."""

    def test_the_line_dropping_at_every_stage(self):
        mail_everywhere = Host([Conference(0, False, [Message(1, to=SYSOP)], last_read=[0])
                                for _ in range(255)], [Caller(SYSOP)])
        stages = [("before the banner", small_host(), 60, b"", ()),
                  ("at the menu", small_host(), 60, SELECTION_PROMPT, ()),
                  ("inside a More prompt", mail_everywhere, 60, MORE_PROMPT,
                   [(SELECTION_PROMPT, b"A")]),
                  ("during the hang-up sequence", small_host(), 0,
                   b"YOU HAVE RUN OUT OF LOGON TIME!\r\n", ())]
        for name, host, minutes, drop_at, dialogue in stages:
            with self.subTest(name):
                site = Site(host)
                before = site.tree_hashes()
                remote_door_file(site.work, 0, SYSOP, minutes=minutes)
                node = remote_node(site, site.work, "/P=C:\\KV\\ /LOG=D:\\CALLERS.LOG")
                caller = RemoteCaller(node, dialogue, drop_at=drop_at)
                caller.finish()
                dropped = time.monotonic()
                self.assertEqual(node.finish(), 0)
                self.assertLess(node.ended - dropped, 5, "the end did not follow the drop")
                self.assertEqual(node.errors, b"")
                self.assertNotIn(b"unexpected error", node.console)
                self.assertTrue(node.console.endswith(b"\r\n"), node.console[-100:])
                self.assertIsNone(site.read("logs", "CALLERS.LOG"))
                self.assertEqual(site.tree_hashes(), before)


class DoorFilePorts(unittest.TestCase):
    def test_a_port_that_does_not_exist(self):
        """A door file naming port 5, 9 or 255: the port-open stop; and when
        the run ends before the open, its close leaves the port alone."""
        for port in (5, 9, 255):
            with self.subTest(port=port):
                site = Site(small_host())
                before = site.tree_hashes()
                write_door_file(os.path.join(site.work, "KVDOORS.DAT"), 0, SYSOP,
                                baud_rate=2400, com_port=port)
                result = site.run("/P=C:\\KV\\ /NOLOG", local=False)
                self.assertEqual(result.code, 0)
                self.assertTrue(result.out.endswith(
                    b"Port failed the open - 001\r\nPort open error: 1\r\nPortnumber is %d\r\n"
                    b"Aborting program...\r\n" % port), result.out)
                os.remove(site.path("KVNODE.DAT"))
                result = site.run("/P=C:\\KV\\ /NOLOG", local=False)
                self.assertEqual(result.code, 0)
                self.assertTrue(result.out.endswith(b"Unable to load Kestovar System Files...\r\n"))
                del before[os.path.join("KV", "KVNODE.DAT")]
                self.assertEqual(site.tree_hashes(), before)


class DoorFileNumbers(unittest.TestCase):
    def test_caller_numbers_beyond_any_caller_file(self):
        """A UserNumber whose record would start past 4 GiB (or wrap round to
        byte 59 of the file), or a negative one: the record is missing."""
        host = Host([Conference(0, False, [Message(1)], last_read=[0, 0])],
                    [Caller(SYSOP), Caller("Ada Quill")])
        for user in (13634817, 2 ** 31 - 1, -1):
            with self.subTest(user=user):
                site = Site(host)
                write_door_file(os.path.join(site.work, "KVDOORS.DAT"), user, SYSOP)
                result = site.run("/P=C:\\KV\\ /NOLOG", local=False)
                self.assertEqual(result.code, 0)
                self.assertTrue(result.out.endswith(RECORD_MISSING), result.out)


class SameDoorFile(unittest.TestCase):
    def test_two_nodes_given_one_door_file_at_once_both_scan(self):
        site = Site(small_host())
        before = site.tree_hashes()
        remote_door_file(site.work, 0, SYSOP)
        nodes = [remote_node(site, site.work, "/P=C:\\KV\\ /LOG=D:\\CALLERS.LOG") for _ in range(2)]
        callers = [RemoteCaller(n, [(SELECTION_PROMPT, b"A"), (MORE_PROMPT, b" ")])
                   for n in nodes]
        received = [c.finish() for c in callers]
        for node in nodes:
            self.assertEqual(node.finish(), 0)
        self.assertIn(b"New Messages To You:        1\r\n", received[0])
        self.assertEqual(received[0], received[1])
        self.assertEqual(site.tree_hashes(), before)

    def test_two_local_runs_writing_one_door_file_at_once(self):
        """Local mode writes the door file itself: a run that meets the other
        one writing it stops as for a door file it cannot read or write,
        with its message; the other scans. No run reads half a file."""
        held_stops = {(0, b"Unable to find KVDOORS.DAT\r\n5: Access denied\r\n"),
                      (1, b"Unable to create the file KVDOORS.DAT\r\nAn unexpected I/O error has "
                          b"occurred\r\n5: Access denied\r\nIO code of 5 was returned\r\n")}
        for _ in range(3):
            site = Site(small_host())
            before = site.tree_hashes()
            with concurrent.futures.ThreadPoolExecutor(2) as pool:
                results = list(pool.map(lambda _: site.run(
                    dialogue=[(SELECTION_PROMPT, b"A"), (MORE_PROMPT, b" ")]), range(2)))
            scans = [r for r in results if b"New Messages To You:        1\r\n" in r.out]
            self.assertTrue(scans)
            for result in results:
                if result in scans:
                    self.assertEqual(result.code, 0)
                    self.assertEqual(result.out, scans[0].out)
                else:
                    self.assertTrue(any(result.code == code and result.out.endswith(end)
                                        for code, end in held_stops), result.out)
            self.assertEqual(site.tree_hashes(), before)

if __name__ == "__main__":
    unittest.main()

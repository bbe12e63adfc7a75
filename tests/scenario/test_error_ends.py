"""Every error end of a scan: what the caller reads, the caller-log and
alert-log lines with their indentation and header, the fallbacks, exit
code 0, and no host file changed."""

import os
import re
import time
import unittest

from kvscenario import (BANNER, LOCAL_LINE, SELECTION_PROMPT, Caller, Conference, Host, Message,
                        Site, error_report, menu)

SYSOP = "Sysop"
LOGGED = "/L /P=C:\\KV\\ /LOG=D:\\CALLERS.LOG"
HEADER = re.compile(rb"^    SYSOP issued warning on (\d\d-\d\d-\d\d) at \d\d:\d\d:\d\d \( 0 baud \)\r\n")


def two_conferences(callers=None):
    """Conference 1 with mail to the caller at entry 2, conference 2 plain."""
    conferences = [Conference(0, False, [Message(1), Message(2, to=SYSOP)], last_read=[0, 0]),
                   Conference(0, False, [Message(5)], last_read=[0, 0])]
    return Host(conferences, callers or [Caller(SYSOP), Caller("Ada Quill")])


def remove(*parts):
    return lambda site: os.remove(site.path(*parts))


def cut(size, *parts):
    def change(site):
        with open(site.path(*parts), "r+b") as f:
            f.truncate(size)
    return change


AFTER_MENU = LOCAL_LINE + BANNER + menu(0) + b"A\r\n\r\n"
BEFORE_MENU = LOCAL_LINE + BANNER

# (name, host, change to the tree, arguments, environment, info, error text,
#  what the console shows before the report)
CASES = [
    ("name differs in case", two_conferences([Caller("SYSOP")]), None, LOGGED, {},
     b"User name read does not match user name in .DAT file", b"255: File disappeared",
     BEFORE_MENU),
    ("conference file missing", two_conferences(), remove("KVMCONF.DAT"), LOGGED, {},
     b"Unable to open conference file", b"2: File not found", BEFORE_MENU),
    ("caller file missing", two_conferences(), remove("DATA", "KVUSERS.DAT"), LOGGED, {},
     b"Unable to open user file", b"2: File not found", BEFORE_MENU),
    ("caller record missing", two_conferences(), None, LOGGED + " /POS=2", {},
     b"Unable to read user file", b"100: Disk Read Error", BEFORE_MENU),
    ("index file missing", two_conferences(), remove("MSGS", "KVMSG02.IDX"), LOGGED, {},
     b"Unable to open Indx file", b"2: File not found",
     AFTER_MENU + b"\r\nSearching Conference #1\b2"),
    ("last-read file missing", two_conferences(), remove("MSGS", "KVMSG01.LMR"), LOGGED, {},
     b"Unable to open Indx file", b"2: File not found", AFTER_MENU + b"\r\nSearching Conference #1"),
    ("last-read record missing", two_conferences([Caller("Ada Quill"), Caller(SYSOP)]),
     cut(4, "MSGS", "KVMSG02.LMR"), LOGGED + " /POS=1", {}, b"Unable to read last message read",
     b"100: Disk Read Error", AFTER_MENU + b"\r\nSearching Conference #1\b2"),
    ("pointer file missing", two_conferences(), remove("MSGS", "KVMSG01.PTR"), LOGGED, {},
     b"Unable to open message pointer", b"2: File not found",
     AFTER_MENU + b"\r\nSearching Conference #1"),
    ("pointer record missing", two_conferences(), cut(256, "MSGS", "KVMSG01.PTR"), LOGGED, {},
     b"Unable to read message ptr file", b"100: Disk Read Error",
     AFTER_MENU + b"\r\nSearching Conference #1"),
    ("no memory for the index", two_conferences(), None, LOGGED, {"KVSCAN_DOS_MEMORY_KB": "20"},
     b"Unable to allocate index file buffer", b"255: File disappeared",
     AFTER_MENU + b"\r\nSearching Conference #1"),
    ("no memory for a conference record", two_conferences(), None, LOGGED,
     {"KVSCAN_DOS_MEMORY_KB": "0"}, b"Unable to allocate confernece buffer",
     b"255: File disappeared", BEFORE_MENU),
]


class ErrorEnds(unittest.TestCase):
    def run_case(self, host, change, args, env, dialogue=None):
        site = Site(host)
        if change:
            change(site)
        before = site.tree_hashes()
        result = site.run(args, dialogue or [(SELECTION_PROMPT, b"A")], env=env)
        self.assertEqual(result.code, 0)
        self.assertEqual(site.tree_hashes(), before)
        return site, result

    def check_alert_log(self, log, lines, indent):
        self.assertIsNotNone(log)
        header = HEADER.match(log)
        self.assertTrue(header, log)
        self.assertIn(header.group(1).decode(), {time.strftime("%m-%d-%y")})
        self.assertEqual(log[header.end():], b"".join(indent + line + b"\r\n" for line in lines))

    def test_each_failure_is_reported_logged_and_ends_the_run(self):
        for name, host, change, args, env, info, error, shown in CASES:
            with self.subTest(name):
                site, result = self.run_case(host, change, args, env)
                self.assertEqual(result.out, shown + error_report(error, info))
                self.assertEqual(site.read("logs", "CALLERS.LOG"),
                                 b"        .    " + info + b"\r\n        .    Error " + error + b"\r\n")
                code = error.split(b":")[0]
                self.check_alert_log(site.read("c", "KV", "DATA", "HEYSYSOP.LOG"),
                                     [b".    " + info, b".    Error (" + code + b") " + error],
                                     b"      ")

    def test_the_logs_fall_back_to_private_log_and_alert_log(self):
        host = two_conferences()
        site = Site(host)
        os.mkdir(site.path("DATA", "HEYSYSOP.LOG"))  # a log that cannot be opened
        os.remove(site.path("KVMCONF.DAT"))
        before = site.tree_hashes()
        result = site.run("/L /P=C:\\KV\\ /LOG=C:\\NOWHERE\\X.LOG")
        self.assertEqual(result.code, 0)
        info, error = b"Unable to open conference file", b"2: File not found"
        self.assertEqual(result.out, BEFORE_MENU + error_report(error, info))
        self.assertEqual(site.read("c", "PRIVATE.LOG"),
                         b".    " + info + b"\r\n.    Error " + error + b"\r\n")
        self.check_alert_log(site.read("work", "ALERT.LOG"),
                             [b".    " + info, b".    Error (2) " + error], b"  ")
        self.assertFalse(os.path.exists(os.path.join(site.c, "NOWHERE")))
        self.assertEqual(site.tree_hashes(), before)

    def test_no_log_writes_no_caller_log(self):
        site, result = self.run_case(two_conferences(), remove("KVMCONF.DAT"),
                                     "/L /P=C:\\KV\\ /NOLOG", {})
        self.assertIsNone(site.read("c", "PRIVATE.LOG"))
        self.assertIsNotNone(site.read("c", "KV", "DATA", "HEYSYSOP.LOG"))

    def test_missing_system_files_stop_before_the_banner(self):
        site, result = self.run_case(two_conferences(), remove("KVNODE.DAT"), LOGGED, {})
        self.assertEqual(result.out, LOCAL_LINE + b"Unable to load Kestovar System Files...\r\n")
        self.assertIsNone(site.read("logs", "CALLERS.LOG"))

    def test_a_count_only_conference_without_index(self):
        host = two_conferences([Caller(SYSOP, queued={1}), Caller("Ada Quill")])
        site, result = self.run_case(host, remove("MSGS", "KVMSG02.IDX"), LOGGED, {},
                                     [(SELECTION_PROMPT, b"Q")])
        self.assertEqual(result.out, LOCAL_LINE + BANNER + menu(1) + b"Q\r\n\r\n"
                         b"\r\nSearching Queued Conference #1"
                         + error_report(b"2: File not found", b"Unable to open message indx for total"))


if __name__ == "__main__":
    unittest.main()

"""Sixteen nodes scan one host tree at once, each on its own line, door
file and directory, while the host appends messages (pointer record first,
then the index entry, written in two parts) and another node holds the
caller file for 3 seconds and later for 12. Every node ends with exit code
0; its counts are those of some state of the files during its run; the
short hold is waited out silently, the long one gives the error report;
the logs that several nodes append to at once keep every line whole."""

import os
import random
import re
import struct
import threading
import time
import unittest

from kvremote import Holder, RemoteCaller, remote_door_file, remote_node
from kvscenario import (COUNTERS, DELETED, MORE_PROMPT, SELECTION_PROMPT, Caller, Host, Message,
                        Site, Tally, error_report, name_key, shown_counts)
from make_host import Conference, index_entry, pointer_record, random_conference

NODES = 16
NAMES = ["Node Caller %02d" % n for n in range(1, NODES + 1)]
ARGS = "/P=C:\\KV\\ /LOG=D:\\CALLERS.LOG"
LOCK_ERROR = error_report(b"5: Access denied", b"Unable to open user file")
RECORD_MISSING = error_report(b"100: Disk Read Error", b"Unable to read user file")


def busy_host():
    rng = random.Random(16)
    callers = [Caller(name, queued={n for n in (1, 2, 3) if rng.random() < 0.5}) for name in NAMES]
    sizes = [(6000, 0), (300, 0), (200, 50)]
    conferences = [random_conference(rng, size, level, False, "Conference", callers)
                   for size, level in sizes]
    return Host(conferences, callers)


class Appender(threading.Thread):
    """The host: appends messages to conference 1, each addressed to one of
    the callers in turn, and notes when each began and was complete."""

    def __init__(self, site, first_number):
        super().__init__(daemon=True)
        self.index = site.path("MSGS", "KVMSG01.IDX")
        self.pointers = site.path("MSGS", "KVMSG01.PTR")
        self.first_number = first_number
        self.begun, self.complete, self.messages = [], [], []
        self.stopping = threading.Event()
        self.start()

    def run(self):
        while not self.stopping.is_set():
            k = len(self.messages)
            to = NAMES[k % NODES]
            entry = index_entry(name_key("ALL"), name_key(to), self.first_number + k, 0)
            self.begun.append(time.monotonic())
            with open(self.pointers, "ab") as f:
                f.write(pointer_record(False, False))
            with open(self.index, "ab", buffering=0) as f:
                f.write(entry[:8])
                time.sleep(0.002)
                f.write(entry[8:])
            self.messages.append(to)
            self.complete.append(time.monotonic())
            time.sleep(0.015)

    def stop(self):
        self.stopping.set()
        self.join()

    def range_during(self, started, ended):
        """Appends complete before `started`, and begun before `ended`."""
        low = sum(1 for t in self.complete if t < started)
        high = sum(1 for t in self.begun if t < ended)
        return low, high


class Views:
    """Where each party finds the tree: node `user`'s drives and directory,
    the host's appends, the holding node, and the files read back."""

    def __init__(self, site):
        self.site = site

    def node(self, user):
        return self.site

    def host(self):
        return self.site

    def holder(self):
        return self.site

    def reader(self):
        return self.site


def node_work(site, user):
    return os.path.join(site.dir, "node%02d" % (user + 1))


class ManyNodesWorkload:
    """The workloads, for a test case that gives `views(site)`."""

    def views(self, site):
        return Views(site)

    def make_site(self, host):
        return Site(host)

    def run_many_nodes(self):
        host = busy_host()
        views = self.views(self.make_site(host))
        site = views.reader()
        before = site.tree_hashes()
        appended_files = {os.path.join("KV", "MSGS", "KVMSG01.IDX"),
                          os.path.join("KV", "MSGS", "KVMSG01.PTR")}
        with open(site.path("MSGS", "KVMSG01.IDX"), "rb") as f:
            base_index = f.read()
        works = []
        for user, name in enumerate(NAMES):
            works.append(node_work(site, user))
            remote_door_file(works[-1], user, name)
        appender = Appender(views.host(), host.conferences[0].messages[-1].number + 1)
        callers_file = views.holder().path("DATA", "KVUSERS.DAT")
        dialogue = [(SELECTION_PROMPT, b"A"), (MORE_PROMPT, b"N")]

        def start(users):
            nodes = [remote_node(views.node(u), node_work(views.node(u), u), ARGS) for u in users]
            return [(u, node, RemoteCaller(node, dialogue)) for u, node in zip(users, nodes)]

        # The short hold: half the nodes start while it is held.
        short = Holder(callers_file, "0x12", 3)
        waited = start(range(0, 8))
        short_released = short.wait()
        for _, node, _ in waited:
            self.assertEqual(node.finish(), 0)
        # The long hold: four nodes start at once and give up after 10
        # seconds; four start 3.5 seconds in and get the file when it is free.
        long = Holder(callers_file, "0x12", 12)
        refused = start(range(8, 12))
        time.sleep(3.5)
        late = start(range(12, 16))
        long_released = long.wait()
        runs = waited + refused + late
        for _, node, _ in runs:
            self.assertEqual(node.finish(), 0, node.console[-500:])
        appender.stop()

        for user, node, caller in runs:
            received = caller.finish()
            name = NAMES[user]
            with self.subTest(node=user + 1):
                self.assertEqual(node.errors, b"")
                if (user, node, caller) in refused:
                    self.assertIn(LOCK_ERROR, received)
                    self.assertGreaterEqual(node.ended - long.held, 10)
                    continue
                self.assertNotIn(b"unexpected error", received)
                self.assertGreater(node.ended, short_released if user < 8 else long_released)
                self.assert_counts_possible(host, user, name, shown_counts(received), appender,
                                            *appender.range_during(node.started, node.ended))

        self.assert_logs_whole(site, works, [NAMES[u] for u, _, _ in refused])
        after = site.tree_hashes()
        for path in appended_files:
            del before[path], after[path]
        self.assertEqual(after, before, "a host file changed")
        with open(site.path("MSGS", "KVMSG01.IDX"), "rb") as f:
            self.assertEqual(f.read(), base_index + b"".join(
                index_entry(name_key("ALL"), name_key(to), appender.first_number + k, 0)
                for k, to in enumerate(appender.messages)))

    def run_burst(self):
        """Sixteen nodes at once, each caller without a record."""
        views = self.views(self.make_site(busy_host()))
        site = views.reader()
        works = [node_work(site, user) for user in range(NODES)]
        for work, name in zip(works, NAMES):
            remote_door_file(work, 99, name)
        nodes = [remote_node(views.node(u), node_work(views.node(u), u), ARGS) for u in range(NODES)]
        callers = [RemoteCaller(node) for node in nodes]
        for user, (node, caller) in enumerate(zip(nodes, callers)):
            with self.subTest(node=user + 1):
                self.assertEqual(node.finish(), 0, node.console[-500:])
                self.assertEqual(node.errors, b"")
                self.assertTrue(caller.finish().endswith(RECORD_MISSING))
        self.assert_logs_whole(site, works, NAMES, b"Unable to read user file",
                               b"Error 100: Disk Read Error", b"Error (100) 100: Disk Read Error")

    def assert_counts_possible(self, host, user, name, shown, appender, low, high):
        tally = Tally(host, user, name, 100, "A")
        last_read = host.conferences[0].last_read[user]
        queued = 1 in host.callers[user].queued
        self.assertEqual(set(shown), {key for key, _ in COUNTERS})
        for key, _ in COUNTERS:
            possible = set()
            for j in range(low, high + 1):
                numbers = [appender.first_number + k for k in range(j)]
                new = sum(1 for n in numbers if n > last_read)
                added = {"total": j, "new": new, "queued": new if queued else 0,
                         "new_to_you": appender.messages[:j].count(name), "old_to_you": 0,
                         "from_you": 0}[key]
                possible.add(tally.counts[key] + added)
            self.assertIn(shown[key], possible, "%s of %s with %d to %d appended" %
                          (key, name, low, high))

    def assert_logs_whole(self, site, works, refused_names, info=b"Unable to open user file",
                          caller_error=b"Error 5: Access denied",
                          alert_error=b"Error (5) 5: Access denied"):
        """The caller log and the alert log (or their fallbacks) hold the
        lines of each refused node, every line whole, none lost."""
        caller_lines = lines(site.read("logs", "CALLERS.LOG")) + lines(site.read("c", "PRIVATE.LOG"))
        indent = lambda text: {b"        " + text, text}
        allowed = indent(b".    " + info) | indent(b".    " + caller_error)
        self.assertEqual(len(caller_lines), 2 * len(refused_names), caller_lines)
        self.assertTrue(set(caller_lines) <= allowed, caller_lines)
        alert_lines = lines(site.read("c", "KV", "DATA", "HEYSYSOP.LOG"))
        for work in works:
            alert_lines += lines(site.read(os.path.relpath(work, site.dir), "ALERT.LOG"))
        headers = [l for l in alert_lines if b"issued warning on" in l]
        self.assertEqual(sorted(re.match(rb" +(.*) issued", h).group(1) for h in headers),
                         sorted(n.upper().encode() for n in refused_names))
        for header in headers:
            self.assertRegex(header, rb"^    [A-Z0-9 ]+ issued warning on \d\d-\d\d-\d\d at "
                                     rb"\d\d:\d\d:\d\d \( 2400 baud \)$")
        rest = [l for l in alert_lines if l not in headers]
        self.assertEqual(len(rest), 2 * len(refused_names))
        for line in rest:
            self.assertIn(line.lstrip(b" "), {b".    " + info, b".    " + alert_error}, line)


class ManyNodes(ManyNodesWorkload, unittest.TestCase):
    def test_sixteen_nodes_against_one_host_that_keeps_writing(self):
        self.run_many_nodes()

    def test_sixteen_nodes_that_give_the_error_report_at_once(self):
        self.run_burst()


def lines(data):
    if not data:
        return []
    if data.endswith(b"\x1a"):
        data = data[:-1]
    assert data.endswith(b"\r\n"), data[-40:]
    return data[:-2].split(b"\r\n")


if __name__ == "__main__":
    unittest.main()

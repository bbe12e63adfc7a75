"""The many-node workload and the burst of error reports with the host
tree on a GlusterFS volume that two machines mount: the odd nodes and the
host's appends go through one mount, the even nodes and the holding node
through the other, so every lock, read and write between them crosses the
volume's server. Every node ends as on one machine, and every log line is
kept whole (the workloads of test_reliability_many_nodes.py). A caller log
rotated on one machine takes the next entries of a node on the other."""

import os
import unittest

from harness.network_drives import gluster_volume
from kvscenario import Caller, Conference, Host, Message, Site, write_door_file
from test_reliability_many_nodes import ManyNodesWorkload, Views

# Runs of each workload; KVSCAN_NETWORK_RUNS sets more (the manual's figures
# come from 5 in a row).
RUNS = int(os.environ.get("KVSCAN_NETWORK_RUNS", "1"))
# A caller without a record: the report at once, two caller-log lines.
FAILING_RUN = "/P=C:\\KV\\ /LOG=D:\\CALLERS.LOG"
ENTRY = b"        .    Unable to read user file\r\n        .    Error 100: Disk Read Error\r\n"


class SplitViews(Views):
    def __init__(self, site, bed):
        super().__init__(site)
        self.other = site.seen_under(bed.mount1, bed.mount2)

    def node(self, user):
        return self.site if user % 2 == 0 else self.other

    def holder(self):
        return self.other


class NodesOnTwoMachines(ManyNodesWorkload, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.volume = gluster_volume()
        cls.bed = cls.volume.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.volume.__exit__(None, None, None)

    def make_site(self, host):
        return Site(host, parent=self.bed.mount1)

    def views(self, site):
        return SplitViews(site, self.bed)

    def test_sixteen_nodes_on_two_machines_against_one_host(self):
        for run in range(RUNS):
            with self.subTest(run=run + 1):
                self.run_many_nodes()

    def test_sixteen_nodes_on_two_machines_report_at_once(self):
        for run in range(RUNS):
            with self.subTest(run=run + 1):
                self.run_burst()

    def test_a_log_rotated_on_one_machine_takes_the_next_entries_of_the_other(self):
        def renamed(log, old):
            os.rename(log, old)
            open(log, "wb").close()

        def copied_and_cut(log, old):
            with open(log, "rb") as f, open(old, "wb") as copy:
                copy.write(f.read())
            os.truncate(log, 0)

        host = Host([Conference(0, False, [Message(1)], last_read=[0])], [Caller("Sysop")])
        for rotate in (renamed, copied_and_cut):
            with self.subTest(rotate.__name__):
                site = Site(host, parent=self.bed.mount1)
                write_door_file(os.path.join(site.work, "KVDOORS.DAT"), 3, "Sysop")
                other = site.seen_under(self.bed.mount1, self.bed.mount2)
                log = os.path.join(site.logs, "CALLERS.LOG")
                for rotation in range(3):
                    self.assertEqual(other.run(FAILING_RUN, local=False).code, 0)
                    rotate(log, log[:-3] + "%03d" % rotation)
                self.assertEqual(other.run(FAILING_RUN, local=False).code, 0)
                for name in ["CALLERS.000", "CALLERS.001", "CALLERS.002", "CALLERS.LOG"]:
                    self.assertEqual(site.read("logs", name), ENTRY, name)
                self.assertIsNone(site.read("c", "PRIVATE.LOG"))


if __name__ == "__main__":
    unittest.main()

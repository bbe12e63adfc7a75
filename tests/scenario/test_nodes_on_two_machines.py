"""The many-node workload and the burst of error reports with the host
tree on a GlusterFS volume that two machines mount: the odd nodes and the
host's appends go through one mount, the even nodes and the holding node
through the other, so every lock, read and write between them crosses the
volume's server. Every node ends as on one machine, and every log line is
kept whole (the workloads of test_reliability_many_nodes.py)."""

import os
import unittest

from harness.network_drives import gluster_volume
from kvscenario import Site
from test_reliability_many_nodes import ManyNodesWorkload, Views

# Runs of each workload; KVSCAN_NETWORK_RUNS sets more (the manual's figures
# come from 5 in a row).
RUNS = int(os.environ.get("KVSCAN_NETWORK_RUNS", "1"))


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


if __name__ == "__main__":
    unittest.main()

"""The host tree on a GlusterFS volume that two machines mount (two client
processes of harness/gluster_bed.sh): a test case gets the volume for its
class, its sites on the first mount, and the many-node workloads split over
the two: the odd nodes and the host's appends go through the first mount,
the even nodes and the holding node through the second, so every lock, read
and write between them crosses the volume's server."""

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


class TwoMachinesCase(ManyNodesWorkload, unittest.TestCase):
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

    def other_machine(self, site):
        """`site` as the second machine sees it."""
        return site.seen_under(self.bed.mount1, self.bed.mount2)

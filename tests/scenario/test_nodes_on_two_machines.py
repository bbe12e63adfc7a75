"""The many-node workload with the host tree on a GlusterFS volume that two
machines mount (two_machines.py): every node ends as on one machine, and
every log line is kept whole (test_reliability_many_nodes.py)."""

import unittest

from two_machines import RUNS, TwoMachinesCase


class NodesOnTwoMachines(TwoMachinesCase):
    def test_sixteen_nodes_on_two_machines_against_one_host(self):
        for run in range(RUNS):
            with self.subTest(run=run + 1):
                self.run_many_nodes()


if __name__ == "__main__":
    unittest.main()

"""Scans of random trees from the base generator, for callers described by
a door-information file, against the counts worked out from the tree."""

import os
import unittest

from kvscenario import SELECTION_PROMPT, Site, Tally, assert_report, write_door_file

import make_host


class GeneratedHosts(unittest.TestCase):
    def test_callers_of_several_levels_scan_a_random_base(self):
        for seed, user, level, selection in ((3, 4, 100, "A"), (8, 9, 20, "Q"), (21, 2, 999, "A")):
            with self.subTest(seed=seed, user=user, level=level):
                host = make_host.generate(seed, 6000, 30, 25)
                site = Site(host)
                name = host.callers[user].name
                write_door_file(os.path.join(site.logs, "KVDOORS.DAT"), user, name, level)
                before = site.tree_hashes()
                result = site.run("/DAT=D:\\KVDOORS.DAT /NOLOG", local=False, dialogue=[
                    (SELECTION_PROMPT, selection.encode())] + [(b"More: ", b" ")] * 3)
                tally = Tally(host, user, name, level, selection)
                self.assertTrue(tally.scanned)
                assert_report(self, result.out, tally, selection, head=b"")
                self.assertEqual(result.code, 0)
                self.assertEqual(site.tree_hashes(), before)


if __name__ == "__main__":
    unittest.main()

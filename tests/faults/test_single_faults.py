"""Single faults of the sweep that each once gave a wrong end: an index
read that came back short, a current directory that could not be found,
a keyboard whose read failed. Each runs one of the sweep's scenarios with
one chosen call failed once (tests/faults/fault_injection.c)."""

import os
import re
import tempfile
import unittest

import fault_sweep

SCENARIOS = {scenario.name: scenario for scenario in fault_sweep.SCENARIOS}


class SingleFaults(unittest.TestCase):
    def setUp(self):
        self.trees = tempfile.TemporaryDirectory(prefix="kvfault-single-", dir=fault_sweep.SCRATCH)
        self.addCleanup(self.trees.cleanup)

    def runs(self, name, kind, fault, call):
        """The scenario without a fault, and with the first call of `kind`
        whose call and arguments match `call` failed by `fault`."""
        scenario = SCENARIOS[name]
        template = os.path.join(self.trees.name, name)
        scenario.make_tree(template)
        counted = fault_sweep.Run(scenario, template, kind, 0, None, sites=True)
        chosen = [int(n) for n, _, what in counted.sites if re.search(call, what)]
        self.assertTrue(chosen, "no %s call matches %r" % (kind, call))
        return fault_sweep.Run(scenario, template), fault_sweep.Run(
            scenario, template, kind, chosen[0], fault)

    def test_an_index_block_read_that_comes_back_short_counts_every_message(self):
        reference, run = self.runs("two-blocks", "read", "SHORT", r"KVMSG01\.IDX count 40000 offset 0$")
        self.assertEqual(run.report["injected"], 1)
        self.assertEqual((run.code, run.console), (reference.code, reference.console))

    def test_a_fatal_end_of_a_file_that_is_no_log_is_told_in_the_alert_log(self):
        reference, run = self.runs("two-blocks", "read", "EIO", r"KVMSG01\.IDX count 40000 offset 0$")
        failure = b"Unable to read C:\\KV\\MSGS\\KVMSG01.IDX"
        self.assertEqual(run.code, 31)
        self.assertIn(failure + b": 31: General Failure!\r\n", run.console)
        alerts = [data for name, data in run.logs.items() if name not in reference.logs
                  or data != reference.logs[name]]
        self.assertEqual(len(alerts), 1, sorted(run.logs))
        self.assertRegex(alerts[0], rb"issued warning on .*\r\n +\.    " + re.escape(failure) +
                         rb"\r\n +\.    Error \(31\) 31: General Failure!\r\n$")

    def test_an_end_told_only_on_the_local_screen_is_told_where_a_door_without_one_is_heard(self):
        # Remote runs with no local console: the reason reaches standard
        # error (and the system log when that goes nowhere).
        cases = [
            ("remote", "read", r"KVNODE\.DAT",
             b"kvscan: Unable to load Kestovar System Files in C:\\KV\\: 31: General Failure!\n"),
            ("broken-door", "stat", r"^fstat .*KVDOORS\.DAT",
             b"kvscan: Unable to find KVDOORS.DAT: 5: Access denied\n"),
        ]
        for name, kind, call, told in cases:
            with self.subTest(name):
                _, run = self.runs(name, kind, "EIO", call)
                self.assertEqual((run.code, run.errors), (0, told))

    def test_a_current_directory_that_cannot_be_found_is_never_the_root(self):
        # Each of the local run's directory questions failed in turn: none
        # sends the door elsewhere (local mode's door file once went to /);
        # those it cannot go on without end with error 15.
        scenario = SCENARIOS["local"]
        template = os.path.join(self.trees.name, "local")
        scenario.make_tree(template)
        calls = fault_sweep.Run(scenario, template, "getcwd", 0, None).report["calls"]
        refused = 0
        for n in range(1, calls + 1):
            run = fault_sweep.Run(scenario, template, "getcwd", n, "EIO")
            self.assertEqual(run.stray, [], "call %d: a file was written outside the run's tree" % n)
            self.assertFalse(run.host_changed, "call %d" % n)
            refused += b"15: Disk drive invalid" in run.console
        self.assertGreater(refused, 0)

    def test_a_keyboard_that_fails_ends_a_local_run_at_once_saying_why(self):
        reference, run = self.runs("local", "keyread", "EIO", r"^read ")
        self.assertEqual(run.report["injected"], 1)
        failure = b"Unable to read the local keyboard: 30: Read fault"
        self.assertEqual(run.code, 30)
        self.assertIn(failure + b"\r\n", run.console)
        self.assertEqual(run.errors, b"kvscan: " + failure + b"\n")
        self.assertIn(b".    Unable to read the local keyboard\r\n", b"".join(run.logs.values()))


if __name__ == "__main__":
    unittest.main()

"""The logs with the host tree on a GlusterFS volume that two machines
mount (two_machines.py): sixteen nodes split over both give the error
report at once and every log line is kept whole; a caller log rotated on
one machine takes the next entries of a node on the other."""

import os
import unittest

from kvscenario import Caller, Conference, Host, Message, write_door_file
from two_machines import RUNS, TwoMachinesCase

# A caller without a record: the report at once, two caller-log lines.
FAILING_RUN = "/P=C:\\KV\\ /LOG=D:\\CALLERS.LOG"
ENTRY = b"        .    Unable to read user file\r\n        .    Error 100: Disk Read Error\r\n"


def renamed(log, old):
    os.rename(log, old)
    open(log, "wb").close()


def copied_and_cut(log, old):
    with open(log, "rb") as f, open(old, "wb") as copy:
        copy.write(f.read())
    os.truncate(log, 0)


class LogsOnTwoMachines(TwoMachinesCase):
    def test_sixteen_nodes_on_two_machines_report_at_once(self):
        for run in range(RUNS):
            with self.subTest(run=run + 1):
                self.run_burst()

    def test_a_log_rotated_on_one_machine_takes_the_next_entries_of_the_other(self):
        host = Host([Conference(0, False, [Message(1)], last_read=[0])], [Caller("Sysop")])
        for rotate in (renamed, copied_and_cut):
            with self.subTest(rotate.__name__):
                site = self.make_site(host)
                write_door_file(os.path.join(site.work, "KVDOORS.DAT"), 3, "Sysop")
                other = self.other_machine(site)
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

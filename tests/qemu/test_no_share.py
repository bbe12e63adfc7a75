"""FreeDOS has no SHARE here, and neither has many a sysop's PC: the door's
deny-none opens and its reads work (every QEMU case shows it), two opens of
one file too, and a record lock answers "invalid function" (1)."""

import shutil
import tempfile
import unittest

import machine
from harness.comparison import sample_host


class WithoutShare(unittest.TestCase):
    def test_deny_none_opens_read_and_locks_are_an_invalid_function(self):
        reason = machine.missing()
        if reason:
            self.skipTest(reason)
        tree = tempfile.mkdtemp(prefix="kvscan-share-")
        self.addCleanup(lambda: shutil.rmtree(tree, ignore_errors=True))
        sample_host().write(tree)
        pc = machine.Machine({"C": tree})
        self.addCleanup(pc.remove)
        pc.start(["A:\\SHAREPRB.EXE C:\\KV\\DATA\\KVUSERS.DAT", "CALL A:\\CODE.BAT A:\\EXIT.TXT"])
        invalid_function = 1
        self.assertEqual(pc.wait(timeout=60), invalid_function * 2 + 1)


if __name__ == "__main__":
    unittest.main()

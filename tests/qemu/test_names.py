"""DOS's limit on the length of a name, on FreeDOS under QEMU: the length
cases of the names table that the Linux build's file test checks
(tests/support/dos_name_cases.h), answered as the table says, seen by the
DOS smoke program (SMOKE.EXE). The table's other cases follow DOSBox, which
answers some refused characters with other codes than FreeDOS."""

import os
import shutil
import tempfile
import unittest

import machine
import make_host
from both_pcs import REMOTE_ARGUMENTS, SCAN_ALL, BothPcs, Case
from harness.comparison import sample_host
from harness.smoke import SmokeReport, make_name_tree

# Message directories against DOS's 128 characters: one whose full name
# with its backslash passes them, one that ends at them, so that the names
# of its files pass them.
BEYOND_PATH = "KV\\" + "ABCDEFGH\\" * 14 + "MSGS\\"
AT_LIMIT_PATH = "KV\\" + "ABCDEFGH\\" * 13 + "MSGS\\"


def messages_in(path):
    """A change of the host tree: its message files moved to C:\\`path`,
    which the node file names."""
    def change(node):
        messages = os.path.join(node.c, "KV", "MSGS")
        deep = os.path.join(node.c, *path.split("\\"))
        shutil.move(messages, deep)
        with open(os.path.join(node.c, "KV", "KVNODE.DAT"), "wb") as handle:
            handle.write(make_host.node_record(make_host.DATA_DIR, "C:\\" + path))
    return change


class NamesOnFreeDos(unittest.TestCase):
    def test_names_and_their_length_limits(self):
        reason = machine.missing()
        if reason:
            self.skipTest(reason)
        tree = tempfile.mkdtemp(prefix="kvscan-names-")
        self.addCleanup(lambda: shutil.rmtree(tree, ignore_errors=True))
        make_name_tree(tree)
        pc = machine.Machine({"C": tree})
        self.addCleanup(pc.remove)
        pc.start(["C:", "A:\\SMOKE.EXE", "SET CODE=0"])
        pc.wait(timeout=90)
        smoke = SmokeReport(os.path.join(tree, "SMOKE.TXT"))
        self.assertGreater(len(smoke.length_cases), 0)
        for error, first, expected_error, expected_first, name in smoke.length_cases:
            self.assertEqual((error, first), (expected_error, expected_first), name)


class MessagePathLength(BothPcs):
    def test_a_message_path_beyond_the_limit_is_reported_alike(self):
        self.assertEqual((len("C:\\" + BEYOND_PATH), len("C:\\" + AT_LIMIT_PATH)), (137, 128))
        outcomes = self.run_cases({
            name: (sample_host(), Case(REMOTE_ARGUMENTS, SCAN_ALL), {"change": messages_in(path)})
            for name, path in (("directory beyond", BEYOND_PATH), ("files beyond", AT_LIMIT_PATH))})
        self.assertIn(b"3: Path not found", outcomes["directory beyond"][0].received)
        self.assertIn(b"2: File not found", outcomes["files beyond"][0].received)

if __name__ == "__main__":
    unittest.main()

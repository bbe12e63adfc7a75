"""A whole run for a caller on COM1 (a TCP line): the caller receives what
the console shows, answers the menu and the prompt over the line, and the
normal end puts back the top rows of the local screen."""

import os
import unittest

from harness.node import Node
from kvscenario import (MORE_PROMPT, SELECTION_PROMPT, Caller, Conference, Host, Message, Site,
                        Tally, assert_report, write_door_file)


class RemoteRun(unittest.TestCase):
    def test_the_caller_scans_over_the_line(self):
        host = Host([Conference(0, False, [Message(1), Message(2, to="Ada Quill"),
                                           Message(3, to="Ada Quill", old=True)], last_read=[0, 1])],
                    [Caller("Sysop"), Caller("Ada Quill")])
        site = Site(host)
        write_door_file(os.path.join(site.logs, "KVDOORS.DAT"), 1, "Ada Quill", 50,
                        baud_rate=2400, com_port=1)
        before = site.tree_hashes()
        dump = os.path.join(site.dir, "screen.dump")
        node = Node(site, "/DAT=D:\\KVDOORS.DAT /NOLOG", listen=True,
                    env={"KVSCAN_SCREEN_DUMP": dump})
        line = node.dial(30)
        line.play([(SELECTION_PROMPT, b"a"), (MORE_PROMPT, b"\r")], timeout=30)
        line.close()
        code = node.finish(timeout=10)
        console, remote = node.console, line.received
        self.assertEqual(console.decode("latin-1"), remote.decode("latin-1"))
        assert_report(self, remote, Tally(host, 1, "Ada Quill", 50, "A"), head=b"")
        self.assertEqual(code, 0)
        with open(dump, "rb") as f:
            cells = f.read()
        # The rows the status lines used are back as the program found them.
        self.assertEqual(cells[:4 * 160], b" \x07" * (4 * 80))
        self.assertEqual(site.tree_hashes(), before)


if __name__ == "__main__":
    unittest.main()

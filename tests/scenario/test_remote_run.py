"""A whole run for a caller on COM1 (a TCP line): the caller receives what
the console shows, answers the menu and the prompt over the line, and the
normal end puts back the top rows of the local screen."""

import os
import select
import subprocess
import time
import unittest

from kvscenario import (MORE_PROMPT, SELECTION_PROMPT, Caller, Conference, Host, Message, Site,
                        Tally, assert_report, write_door_file)
from remote_caller import connect, free_port


class RemoteRun(unittest.TestCase):
    def test_the_caller_scans_over_the_line(self):
        host = Host([Conference(0, False, [Message(1), Message(2, to="Ada Quill"),
                                           Message(3, to="Ada Quill", old=True)], last_read=[0, 1])],
                    [Caller("Sysop"), Caller("Ada Quill")])
        site = Site(host)
        write_door_file(os.path.join(site.logs, "KVDOORS.DAT"), 1, "Ada Quill", 50,
                        baud_rate=2400, com_port=1)
        before = site.tree_hashes()
        port = free_port()
        dump = os.path.join(site.dir, "screen.dump")
        environment = {"PATH": os.environ["PATH"], "KVSCAN_DRIVE_C": site.c,
                       "KVSCAN_DRIVE_D": site.logs, "KVSCAN_COM1": "listen:%d" % port,
                       "KVSCAN_SCREEN_DUMP": dump}
        process = subprocess.Popen([os.environ["KVSCAN_BIN"], "/DAT=D:\\KVDOORS.DAT", "/NOLOG"],
                                   cwd=site.work, env=environment, stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE)
        deadline = time.monotonic() + 30
        line = connect(port, deadline)
        console, remote = bytearray(), bytearray()
        answers = [(SELECTION_PROMPT, b"a"), (MORE_PROMPT, b"\r")]
        answered = 0
        streams = {process.stdout.fileno(): console, line.fileno(): remote}
        while streams and time.monotonic() < deadline:
            if answers and answers[0][0] in remote[answered:]:
                text, key = answers.pop(0)
                answered = remote.index(text, answered) + len(text)
                line.sendall(key)
            ready, _, _ = select.select(list(streams), [], [], 1)
            for fd in ready:
                chunk = os.read(fd, 65536)
                if chunk:
                    streams[fd] += chunk
                else:
                    del streams[fd]
        code = process.wait(timeout=10)
        line.close()
        process.stdin.close()
        process.stdout.close()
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

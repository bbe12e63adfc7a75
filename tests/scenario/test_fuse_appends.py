"""The caller log on a FUSE drive (bindfs over a local directory) while the
host appends to the same file underneath the mount: the door's entries land
at the file's true end, so no host line is written over, and none of the
door's lines is cut."""

import concurrent.futures
import os
import threading
import unittest

from kvscenario import Caller, Conference, Host, Message, Site, write_door_file
from harness.network_drives import bindfs_view

FAILING_RUN = "/P=C:\\KV\\ /LOG=D:\\CALLERS.LOG"
DOOR_LINES = {b"        .    Unable to read user file", b"        .    Error 100: Disk Read Error"}
RUNS = 24


class HostLines(threading.Thread):
    """The host: numbered lines appended to `path` one open at a time."""

    def __init__(self, path):
        super().__init__(daemon=True)
        self.path = path
        self.count = 0
        self.stopping = threading.Event()
        self.start()

    def run(self):
        while not self.stopping.is_set():
            with open(self.path, "ab") as f:
                f.write(b"host line %06d\r\n" % self.count)
            self.count += 1

    def stop(self):
        self.stopping.set()
        self.join()


class AppendsOnFuse(unittest.TestCase):
    def test_door_entries_through_the_mount_keep_every_host_line_beneath_it(self):
        site = Site(Host([Conference(0, False, [Message(1)], last_read=[0])], [Caller("Sysop")]))
        write_door_file(os.path.join(site.work, "KVDOORS.DAT"), 3, "Sysop")
        log = os.path.join(site.logs, "CALLERS.LOG")
        with bindfs_view(site.logs) as view:
            host = HostLines(log)
            with concurrent.futures.ThreadPoolExecutor(4) as pool:
                runs = list(pool.map(lambda _: site.run(FAILING_RUN, local=False,
                                                        env={"KVSCAN_DRIVE_D": view}),
                                     range(RUNS)))
            host.stop()
        self.assertEqual([r.code for r in runs], [0] * RUNS)
        with open(log, "rb") as f:
            lines = f.read().split(b"\r\n")[:-1]
        host_lines = [l for l in lines if l.startswith(b"host line ")]
        self.assertEqual(host_lines, [b"host line %06d" % n for n in range(host.count)],
                         "a host line was written over")
        door_lines = [l for l in lines if not l.startswith(b"host line ")]
        self.assertEqual(len(door_lines), 2 * RUNS, door_lines)
        self.assertTrue(set(door_lines) <= DOOR_LINES, door_lines)


if __name__ == "__main__":
    unittest.main()

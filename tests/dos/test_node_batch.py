"""The archive's node batch file KVSCAN.BAT in DOSBox: it runs the door in
the node's directory, shows the number of the DOS I/O error that ended it,
and goes back to the host's drive and directory (KVHOME) afterwards."""

import os
import shutil
import unittest

import dosbox
import door


class NodeBatch(unittest.TestCase):
    def test_an_io_error_is_shown_by_number_and_the_batch_goes_home(self):
        node = door.Node.for_caller(door.sample_host(), user_number=0)
        self.addCleanup(node.remove)
        os.remove(os.path.join(node.node, "KVDOORS.DAT"))  # local mode writes its own
        # The first conference's index is gone and no log can be written
        # (a directory stands where each would be): the door ends on the
        # DOS error of the last log it tried.
        os.remove(os.path.join(node.tree, "KV", "MSGS", "KVMSG01.IDX"))
        for log in (("d", "CALLER.LOG"), ("c", "PRIVATE.LOG"), ("c", "KV", "DATA", "HEYSYSOP.LOG"),
                    ("d", "ALERT.LOG")):
            os.makedirs(os.path.join(node.root, *log))
        programs = os.path.join(node.root, "e")
        os.makedirs(os.path.join(programs, "HOST"))
        door.unpack_door(programs)
        shutil.copy(dosbox.dos_program("SCRDUMP"), programs)
        box = dosbox.DosBox({"C": node.tree, "D": node.node, "E": programs}, batch_drive="E")
        box.run(["SET QJ=ZAP", "SET KVHOME=E: \\HOST", *door.BATCH_SETTINGS, "C:", "CD \\KV",
                 "E:", "CD \\", "CALL E:\\KVSCAN.BAT D: \\ /L /FORCE",
                 *dosbox.exit_code_lines("D:\\EXIT.TXT"), "CD > D:\\AFTER.TXT",
                 "E:\\SCRDUMP.EXE D:\\SCREEN.BIN"])
        screen = node.read("d", "SCREEN.BIN")
        shown = "\n".join(door.screen_row(screen, row)[0] for row in range(1, 26))
        code = int(node.read("d", "EXIT.TXT"))
        self.assertGreaterEqual(code, 2, shown)
        self.assertIn(f"KVSCAN stopped on DOS I/O error {code} (KVSCAN.DOC:", shown)
        self.assertEqual(node.read("d", "AFTER.TXT"), b"E:\\HOST\r\n")


if __name__ == "__main__":
    unittest.main()

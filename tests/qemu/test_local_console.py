"""Local runs on FreeDOS under QEMU against the Linux build: the console
stream, the final screen and the exit code byte for byte, on a PC with a
coprocessor and on one without."""

import unittest

import machine
from both_pcs import LINE_FEED, NUL, BothPcs, key, local_case
from harness.comparison import sample_host
from harness.texts import MORE_PROMPT, SELECTION_PROMPT
from make_host import Caller, Conference, Host, Message

FORCED = ["/L", "/POS=0", "/P=C:\\KV\\", "/FORCE", "/NOLOG"]
SYSOP = "Sysop"
BLOCK = 2500  # index entries read at a time


def around_index_blocks():
    """Conferences that end just before, at and just after a block, and one
    of two blocks and one more entry, with mail to the sysop at the first
    and last entries and on both sides of each block's end."""
    conferences = []
    for size in (BLOCK - 1, BLOCK, BLOCK + 1, 2 * BLOCK + 1):
        mail = {1, BLOCK - 1, BLOCK, BLOCK + 1, size}
        messages = [Message(n, to=SYSOP if n in mail else "ALL", old=n == BLOCK)
                    for n in range(1, size + 1)]
        conferences.append(Conference(0, False, messages, last_read=[BLOCK - 2]))
    return Host(conferences, [Caller(SYSOP)])


def local_scan(before=(), arguments=FORCED, keys=((MORE_PROMPT, key(" ")),)):
    return local_case(arguments, keys=keys, before=before)


class LocalRun(BothPcs):
    def test_local_scans(self):
        outcomes = self.run_cases({
            "forced scan": (sample_host(), local_scan(), {"local": True}),
            # NUL (Ctrl-2) and LF (Ctrl-Enter) at the menu are no choice; A then is.
            "NUL, LF, A": (sample_host(), local_scan(
                arguments=["/L", "/POS=0", "/P=C:\\KV\\", "/NOLOG"],
                keys=[(SELECTION_PROMPT, NUL), (b"", LINE_FEED), (b"", key("A")),
                      (MORE_PROMPT, key(" "))]), {"local": True}),
            "around index blocks": (around_index_blocks(), local_scan(),
                                    {"local": True, "user_number": 0}),
        })
        for name, (on_linux, _) in outcomes.items():
            with self.subTest(name):
                self.assertEqual(on_linux.exit_codes, [0])
                self.assertIn(b"MESSAGE BASE STATISTICS", on_linux.console)

    # A coprocessor instruction would end the PC with the trap's status.
    def test_a_pc_without_coprocessor_runs_the_scan(self):
        on_linux, _ = self.run_case(sample_host(), local_scan(before=["A:\\NOFPU.EXE"]),
                                    local=True)
        self.assertEqual(on_linux.exit_codes, [0])


class CoprocessorTrap(unittest.TestCase):
    def test_without_coprocessor_an_x87_instruction_ends_the_pc(self):
        reason = machine.missing()
        if reason:
            self.skipTest(reason)
        pc = machine.Machine({})
        self.addCleanup(pc.remove)
        pc.start(["A:\\FPUPROBE.EXE", "CALL A:\\CODE.BAT A:\\EXIT.TXT",
                  "IF NOT %CODE%==0 A:\\QEXIT.EXE %CODE%", "A:\\NOFPU.EXE",
                  "A:\\FPUPROBE.EXE"])
        self.assertEqual(pc.wait(timeout=60), machine.COPROCESSOR_TRAP_STATUS)


if __name__ == "__main__":
    unittest.main()

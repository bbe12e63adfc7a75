"""Little DOS memory on FreeDOS under QEMU against the Linux build: a
resident helper (MEMTAKE.EXE) leaves the door's own block and a few
kilobytes free, and the door ends as the Linux build does with that much
DOS memory (KVSCAN_DOS_MEMORY_KB). The serial rings are inside the door's
own block, so a remote call goes as far as a local run."""

import unittest

import machine
from both_pcs import REMOTE_ARGUMENTS, BothPcs, Case, key, local_case
from harness.comparison import CALLER_LOG, LOGS, sample_host
from harness.texts import MORE_PROMPT, SELECTION_PROMPT

LOCAL_ARGUMENTS = ["/L", "/POS=0", "/P=C:\\KV\\", "/LOG=" + CALLER_LOG]
# Beyond the door's block: its environment's copy and the block headers.
ENVIRONMENT_PARAGRAPHS = 48


def leaving(kilobytes):
    """MEMTAKE.EXE's command line that leaves the door `kilobytes` of DOS
    memory beyond its own block."""
    paragraphs = machine.program_paragraphs("KVSCAN") + ENVIRONMENT_PARAGRAPHS + kilobytes * 64
    return f"A:\\MEMTAKE.EXE {paragraphs}"


def with_memory(kilobytes, make_case, *arguments, **settings):
    return make_case(*arguments, before=[leaving(kilobytes)],
                     variables={"KVSCAN_DOS_MEMORY_KB": str(kilobytes)}, **settings)


SCAN_KEYS = [(SELECTION_PROMPT, key("A")), (MORE_PROMPT, key(" "))]


class LittleMemory(BothPcs):
    def test_little_memory(self):
        outcomes = self.run_cases({
            "no room for the conference buffer": (
                sample_host(), with_memory(2, local_case, LOCAL_ARGUMENTS, SCAN_KEYS), {"local": True}),
            "no room for an index buffer": (
                sample_host(), with_memory(20, local_case, LOCAL_ARGUMENTS, SCAN_KEYS), {"local": True}),
            "a remote call with no room for an index buffer": (
                sample_host(),
                with_memory(20, Case, REMOTE_ARGUMENTS, [(SELECTION_PROMPT, b"A")]), {}),
        })
        reports = {"no room for the conference buffer": b"Unable to allocate confernece buffer",
                   "no room for an index buffer": b"Unable to allocate index file buffer",
                   "a remote call with no room for an index buffer":
                       b"Unable to allocate index file buffer"}
        for name, (on_linux, _) in outcomes.items():
            with self.subTest(name):
                self.assertIn(reports[name], on_linux.console)
                self.assertEqual(on_linux.exit_codes, [0])
        # The rings are the door's own: the caller gets the banner and the
        # report, and both logs hold its entry.
        on_linux, node = outcomes["a remote call with no room for an index buffer"]
        self.assertIn(b"Kestovar Message Base Scan Utility", on_linux.received)
        self.assertIn(b"Unable to allocate index file buffer", on_linux.received)
        for log in LOGS:
            with self.subTest(log=log[-1]):
                self.assertIn(b"Unable to allocate index file buffer", node.read(*log))

if __name__ == "__main__":
    unittest.main()

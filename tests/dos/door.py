"""Runs the door on both builds against the same host tree: the Linux
`kvscan` with COM1 listening on a TCP port (harness.comparison.run_linux),
and here KVSCAN.EXE in DOSBox with COM1 on DOSBox's modem, answered first
by ANSWER.EXE as a host would. A scripted caller on the TCP side answers
the prompts and records every byte it receives, until the line closes.

Drives: C: is the host tree (tools/make_host.py), D: the node directory
(the door's current directory, with KVDOORS.DAT and the caller log), and
in DOSBox E: holds the DOS programs and the batch file.

In DOSBox the door is the release archive's own KVSCAN.EXE, started by the
archive's sample node batch file KVSCAN.BAT as a host's door entry calls
it; the Linux build gets the switches that the batch file gives the door.
"""

import os
import shutil
import time
import zipfile

import dosbox
from harness.caller import answer_call
from harness.comparison import CALLER_LOG, Outcome, dial
from harness.ports import free_port

SOURCE_DIR = os.environ.get("KVSCAN_SOURCE_DIR", "")
ARCHIVE = os.environ.get("KVSCAN_DOS_ARCHIVE", "")
# KVSCAN.BAT's settings for this layout, and the switches it then gives the
# door ahead of those passed on.
BATCH_SETTINGS = ["SET KVDOOR=E:", "SET KVSYS=C:\\KV\\", "SET KVLOG=" + CALLER_LOG]
BATCH_SWITCHES = ["/LOG=" + CALLER_LOG, "/P=C:\\KV\\"]


def await_file(path, timeout=60):
    deadline = time.monotonic() + timeout
    while not os.path.exists(path):
        if time.monotonic() > deadline:
            raise TimeoutError(f"{path} did not appear")
        time.sleep(0.05)


def unpack_door(directory):
    """The door and its node batch file, from the release archive."""
    with zipfile.ZipFile(ARCHIVE) as archive:
        for name in ("KVSCAN.EXE", "KVSCAN.BAT"):
            archive.extract(name, directory)


def run_dos(site, script, arguments, before=(), answer=True, machine="svga_s3"):
    """`arguments` follow the node directory on the batch file's command
    line; `before`: batch lines run ahead of the door (after the screen is
    cleared); without `answer` no call is awaited and COM1 stays empty;
    `machine` is DOSBox's machine type (its video adapter)."""
    programs = os.path.join(site.dir, "e")
    os.makedirs(programs, exist_ok=True)
    unpack_door(programs)
    for program in ("ANSWER", "HANGUP", "SCRDUMP", "KEYFEED"):
        shutil.copy(dosbox.dos_program(program), programs)
    port = free_port() if answer else None
    box = dosbox.DosBox({"C": site.c, "D": site.work, "E": programs},
                        modem_port=port.number if port else None, batch_drive="E",
                        machine=machine)
    batch = ["CLS"] + list(before) + BATCH_SETTINGS
    if answer:
        batch += ["E:\\ANSWER.EXE D:\\READY", "IF ERRORLEVEL 1 GOTO end"]
    batch += [" ".join(["CALL E:\\KVSCAN.BAT D: \\"] + arguments)]
    batch += dosbox.exit_code_lines("D:\\EXIT.TXT")
    batch += ["E:\\SCRDUMP.EXE D:\\SCREEN.BIN"]
    if answer:
        batch += ["E:\\HANGUP.EXE"]
    batch += [":end"]
    box.start(batch)
    try:
        received = b""
        if answer:
            await_file(os.path.join(site.work, "READY"))
            received = answer_call(dial(port.number), script)
        box.wait(timeout=90)
    finally:
        box.kill()
        if port:
            port.close()
    exit_text = site.read("d", "EXIT.TXT")
    exit_code = int(exit_text.strip()) if exit_text else None
    return Outcome(received, None, [exit_code], site.read("d", "SCREEN.BIN"))

"""Runs DOS programs in DOSBox, headless, for the DOS build's tests.

A run mounts host directories as drives, calls a batch file from drive C
that records the exit code of each program it runs (DOSBox's own exit status
says nothing), and can put COM1 on a modem that answers TCP callers on a
port of 127.0.0.1.
"""

import os
import shutil
import subprocess
import tempfile

DOS_DIR = os.environ.get("KVSCAN_DOS_DIR", "")

CONFIG = """\
[sdl]
fullscreen=false
output=surface
[dosbox]
machine={machine}
memsize=16
[cpu]
core=normal
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
[dos]
xms=false
ems=false
umb=false
[serial]
serial1={serial1}
[autoexec]
"""


def exit_code_lines(file_name):
    """Batch lines that write the last program's exit code into file_name."""
    lines = [f"IF ERRORLEVEL {code} GOTO exit{code}" for code in range(255, -1, -1)]
    for code in range(255, -1, -1):
        lines += [f":exit{code}", f"ECHO {code}> {file_name}", "GOTO exitdone"]
    return lines + [":exitdone"]


def dos_program(name):
    """The path of a DOS executable of this build (KVSCAN, SMOKE, ...)."""
    return os.path.join(DOS_DIR, name + ".EXE")


class DosBox:
    """One DOSBox session: drives, a batch file and optionally a modem."""

    def __init__(self, drives, modem_port=None, batch_drive="C", machine="svga_s3"):
        self.drives = drives  # {"C": directory, ...}
        self.batch_drive = batch_drive  # the drive that holds RUN.BAT
        self.modem_port = modem_port
        self.machine = machine  # DOSBox's machine type: svga_s3, ega, cga, hercules...
        self.work = tempfile.mkdtemp(prefix="kvscan-dosbox-")
        self.process = None

    def start(self, batch_lines):
        with open(os.path.join(self.drives[self.batch_drive], "RUN.BAT"), "w",
                  newline="") as batch:
            batch.write("\r\n".join(["@ECHO OFF"] + batch_lines) + "\r\n")
        serial1 = f"modem listenport:{self.modem_port}" if self.modem_port else "disabled"
        config = os.path.join(self.work, "dosbox.conf")
        with open(config, "w") as handle:
            handle.write(CONFIG.format(serial1=serial1, machine=self.machine))
        command = ["dosbox", "-noconsole", "-conf", config]
        for letter, directory in sorted(self.drives.items()):
            command += ["-c", f"mount {letter.lower()} {directory}"]
        command += ["-c", f"{self.batch_drive.lower()}:", "-c", "call RUN.BAT", "-c", "exit"]
        environment = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
                           HOME=self.work)
        self.process = subprocess.Popen(command, cwd=self.work, env=environment,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT)

    def wait(self, timeout=120):
        try:
            output, _ = self.process.communicate(timeout=timeout)
        finally:
            self.kill()
        return output.decode("latin-1")

    def run(self, batch_lines, timeout=120):
        self.start(batch_lines)
        return self.wait(timeout)

    def kill(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.work, ignore_errors=True)


def read_exit_code(directory, file_name="EXIT.TXT"):
    with open(os.path.join(directory, file_name)) as handle:
        return int(handle.read().strip())

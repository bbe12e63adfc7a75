"""A second PC for the DOS build: FreeDOS on QEMU's PC, headless.

A machine boots a copy of the FreeDOS boot floppy (kernel and FreeCOM)
with a CONFIG.SYS and an AUTOEXEC.BAT of its own, which runs the case's
batch lines (RUN.BAT) and ends the PC with the exit code they leave in
%CODE% (CODE.BAT). The DOS programs of the build are on the floppy (A:);
C: and D: are FAT16 hard disks made with mtools from host directories and
copied back into them after the run.
QEMU's isa-debug-exit device ends the PC with the exit code (QEXIT.EXE),
its debug console port receives the DOS console stream (CONCOPY.EXE),
QMP types at the keyboard, and COM1 and COM2 are sockets on 127.0.0.1 that
the test connects to as the caller.
"""

import json
import os
import shutil
import socket
import struct
import subprocess
import tempfile
import time

from harness.ports import connect, free_port

SOURCE_DIR = os.environ.get("KVSCAN_SOURCE_DIR", "")
DOS_DIR = os.environ.get("KVSCAN_DOS_DIR", "")
FREEDOS_IMAGE = os.path.normpath(
    os.path.join(SOURCE_DIR, "..", "shared", "freedos", "freedos-boot-1440k.img"))
QEMU = "qemu-system-i386"
PROGRAMS = ("KVSCAN", "QEXIT", "CONCOPY", "NOFPU", "FIFOON", "MEMTAKE", "KEYFEED", "SCRDUMP",
            "FPUPROBE", "SHAREPRB", "SMOKE")

# A disk left with no free cluster (FAT16 of 512-byte clusters), and the
# file that takes them.
FULL_DISK_MEGABYTES = 4
FILLER = "FILLER"

# QEMU's exit status when the PC ran a coprocessor instruction (NOFPU.EXE).
COPROCESSOR_TRAP_STATUS = 0x70 * 2 + 1


def missing():
    """Why the QEMU tests cannot run here, or None."""
    if not os.path.exists(FREEDOS_IMAGE):
        return "no FreeDOS boot floppy at " + FREEDOS_IMAGE
    for tool in (QEMU, "mcopy", "mformat"):
        if not shutil.which(tool):
            return tool + " is not installed"
    if not os.path.exists(os.path.join(DOS_DIR, "KVSCAN.EXE")):
        return "no DOS build"
    return None


def program_paragraphs(name):
    """The paragraphs DOS gives a DOS program of the build at most: its PSP,
    its load image and its executable header's maximum allocation."""
    with open(os.path.join(DOS_DIR, name + ".EXE"), "rb") as program:
        header = program.read(14)
    last_page, pages, header_paragraphs, _, _, maximum = struct.unpack("<6H", header[2:14])
    image = pages * 512 - (512 - last_page if last_page else 0)
    return 16 + (image + 15) // 16 - header_paragraphs + maximum


def mtools(*arguments):
    subprocess.run(list(arguments), check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                   env=dict(os.environ, MTOOLS_SKIP_CHECK="1"))


class HardDisk:
    """A hard-disk image with one primary FAT16 partition from sector 63."""

    SECTOR = 512
    START = 63
    HEADS, SECTORS = 16, 63

    def __init__(self, path, megabytes=32, full=False, read_only=()):
        self.path = path
        self.megabytes = megabytes
        self.full = full
        self.read_only = read_only

    @property
    def volume(self):
        return f"{self.path}@@{self.START * self.SECTOR}"

    def create(self, directory):
        """Makes the image and copies `directory`'s contents onto it."""
        total = self.megabytes * 2048
        cylinders = total // (self.HEADS * self.SECTORS)
        total = cylinders * self.HEADS * self.SECTORS
        sectors = total - self.START
        with open(self.path, "wb") as image:
            image.truncate(total * self.SECTOR)
            image.write(self.master_boot_record(sectors))
        mtools("mformat", "-i", self.volume, "-T", str(sectors), "-h", str(self.HEADS),
               "-s", str(self.SECTORS), "-H", str(self.START), "-v", "KVSCAN",
               *(("-c", "1") if self.full else ()), "::")
        entries = os.listdir(directory)
        if entries:
            mtools("mcopy", "-s", "-Q", "-i", self.volume,
                   *[os.path.join(directory, name) for name in entries], "::")
        for name in self.read_only:
            mtools("mattrib", "+r", "-i", self.volume, "::" + name)
        if self.full:
            self.fill()

    def fill(self):
        """Takes every free cluster with FILLER, which goes again when the
        disk is read back."""
        listing = subprocess.run(["mdir", "-i", self.volume, "::"], check=True,
                                 capture_output=True, text=True,
                                 env=dict(os.environ, MTOOLS_SKIP_CHECK="1")).stdout
        free = int(listing.split("bytes free")[0].split("\n")[-1].replace(" ", ""))
        filler = self.path + ".filler"
        with open(filler, "wb") as handle:
            handle.truncate(free)
        mtools("mcopy", "-i", self.volume, filler, "::" + FILLER)
        os.remove(filler)

    def master_boot_record(self, sectors):
        entry = struct.pack("<B3sB3sII", 0x80, b"\x01\x01\x00", 0x06, b"\xfe\xff\xff",
                            self.START, sectors)
        return bytes(446) + entry + bytes(48) + b"\x55\xaa"

    def read_into(self, directory):
        """Replaces `directory`'s contents with the disk's files."""
        shutil.rmtree(directory, ignore_errors=True)
        os.makedirs(directory)
        mtools("mcopy", "-s", "-n", "-m", "-i", self.volume, "::*", directory)
        if self.full:
            os.remove(os.path.join(directory, FILLER))


def code_batch():
    """CODE.BAT FILE: writes ERRORLEVEL to FILE and keeps it in %CODE%."""
    lines = [f"IF ERRORLEVEL {code} GOTO e{code}" for code in range(255, -1, -1)]
    for code in range(255, -1, -1):
        lines += [f":e{code}", f"SET CODE={code}", "GOTO done"]
    return lines + [":done", "ECHO %CODE%> %1"]


class Machine:
    """One boot of the PC. `drives` maps "C", "D" and maybe "E" to host
    directories, copied back after the run (`full_drive` is a small disk
    with no room left beyond its files; `read_only` lists (drive, name) of
    files given the read-only attribute); `serial_ports` is how many UARTs it has
    (COM1 and COM2 on IRQ 4 and 3), each a socket the test connects to."""

    def __init__(self, drives, serial_ports=1, full_drive=None, read_only=()):
        self.drives = drives
        self.work = tempfile.mkdtemp(prefix="kvscan-qemu-")
        self.floppy = os.path.join(self.work, "a.img")
        self.disks = {letter: HardDisk(os.path.join(self.work, letter.lower() + ".img"),
                                       *((FULL_DISK_MEGABYTES, True) if letter == full_drive
                                         else ()),
                                       read_only=[name for drive, name in read_only
                                                  if drive == letter])
                      for letter in drives}
        self.console_path = os.path.join(self.work, "console.bin")
        self.qmp_path = os.path.join(self.work, "qmp")
        self.ports = [free_port() for _ in range(serial_ports)]
        self.process = None
        self.qmp = None

    def prepare(self, batch_lines):
        shutil.copy(FREEDOS_IMAGE, self.floppy)
        os.chmod(self.floppy, 0o644)
        files = {"CONFIG.SYS": ["FILES=20", "BUFFERS=20", "SHELL=A:\\COMMAND.COM A:\\ /E:1024 /P"],
                 "AUTOEXEC.BAT": ["@ECHO OFF", "CALL A:\\RUN.BAT", "A:\\QEXIT.EXE %CODE%"],
                 "RUN.BAT": ["@ECHO OFF", *batch_lines],
                 "CODE.BAT": ["@ECHO OFF", *code_batch()]}
        for name, lines in files.items():
            path = os.path.join(self.work, name)
            with open(path, "w", newline="") as handle:
                handle.write("\r\n".join(lines) + "\r\n")
        programs = [os.path.join(DOS_DIR, name + ".EXE") for name in PROGRAMS]
        mtools("mcopy", "-o", "-i", self.floppy,
               *[os.path.join(self.work, name) for name in files], *programs, "::")
        for letter, disk in self.disks.items():
            disk.create(self.drives[letter])

    def command(self):
        command = [QEMU, "-nodefaults", "-machine", "pc", "-accel", "tcg", "-m", "16",
                   "-display", "none", "-vga", "std", "-no-reboot", "-rtc", "base=localtime",
                   "-drive", f"file={self.floppy},if=floppy,format=raw",
                   "-boot", "order=a",
                   "-device", "isa-debug-exit,iobase=0xf4,iosize=0x04",
                   "-chardev", f"file,id=console,path={self.console_path}",
                   "-device", "isa-debugcon,iobase=0xe9,chardev=console",
                   "-qmp", f"unix:{self.qmp_path},server=on,wait=off"]
        for index, letter in enumerate(sorted(self.disks)):
            command += ["-drive", f"file={self.disks[letter].path},if=ide,index={index},"
                        "format=raw"]
        for number, port in enumerate(self.ports, 1):
            command += ["-chardev", f"socket,id=com{number},host=127.0.0.1,port={port.number},"
                        "server=on,wait=off,nodelay=on",
                        "-serial", f"chardev:com{number}"]
        return command

    def start(self, batch_lines):
        self.prepare(batch_lines)
        self.process = subprocess.Popen(self.command(), cwd=self.work,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT)

    def dial(self, number=1, timeout=20):
        """The caller's connection to COM`number`."""
        return connect(self.ports[number - 1].number, time.monotonic() + timeout, socket_timeout=2,
                       alive=lambda: self.process.poll() is None)

    def console(self):
        """The DOS console stream so far."""
        try:
            with open(self.console_path, "rb") as handle:
                return handle.read()
        except FileNotFoundError:
            return b""

    def await_console(self, text, start=0, timeout=60):
        """The end of `text` in the console stream at or after `start`."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            found = self.console().find(text, start)
            if found >= 0:
                return found + len(text)
            if self.process.poll() is not None:
                break
            time.sleep(0.05)
        raise AssertionError(f"the console never showed {text!r}: {self.console()!r}")

    def send_key(self, *keys):
        """Types one key at the keyboard: QEMU key names pressed together,
        e.g. ("alt", "f2") or ("a",)."""
        if self.qmp is None:
            self.qmp = QmpConnection(self.qmp_path)
        self.qmp.execute("send-key", {"keys": [{"type": "qcode", "data": key} for key in keys]})

    def wait(self, timeout=90):
        """QEMU's exit status; the drives are copied back."""
        try:
            self.process.communicate(timeout=timeout)
        finally:
            self.kill()
        for letter, disk in self.disks.items():
            disk.read_into(self.drives[letter])
        return self.process.returncode

    def kill(self):
        if self.qmp:
            self.qmp.close()
            self.qmp = None
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()

    def remove(self):
        self.kill()
        for port in self.ports:
            port.close()
        shutil.rmtree(self.work, ignore_errors=True)


class QmpConnection:
    """QEMU's machine protocol on a Unix socket."""

    def __init__(self, path, timeout=10):
        deadline = time.monotonic() + timeout
        while True:
            try:
                self.socket = socket.socket(socket.AF_UNIX)
                self.socket.connect(path)
                break
            except OSError:
                self.socket.close()
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.02)
        self.reader = self.socket.makefile("rb")
        self.reply()  # the greeting
        self.execute("qmp_capabilities")

    def reply(self):
        while True:
            message = json.loads(self.reader.readline())
            if "event" not in message:
                return message

    def execute(self, command, arguments=None):
        message = {"execute": command}
        if arguments:
            message["arguments"] = arguments
        self.socket.sendall(json.dumps(message).encode() + b"\n")
        answer = self.reply()
        if "error" in answer:
            raise RuntimeError(f"QMP {command}: {answer['error']}")
        return answer.get("return")

    def close(self):
        self.reader.close()
        self.socket.close()

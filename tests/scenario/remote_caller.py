"""A remote caller for scenario tests: kvscan runs with COM1 on a line
(a listening socket, an inherited descriptor, a pty) and the test, or a
Debian client, sits at the far end."""

import os
import select
import socket
import subprocess
import threading
import time

from kvscenario import write_door_file

ARGS = "/NOLOG"
XON, XOFF = b"\x11", b"\x13"
HANG_UP = b"\x01\x01\x01ATH\r"
START_OF_DAY = "@2026-12-22 10:00:00"
TEN_O_CLOCK = 36000


def free_port():
    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    return port


def connect(port, deadline, socket_timeout=1):
    """A connection to the door on 127.0.0.1:`port`, tried again until
    `deadline` (time.monotonic): the door listens only once it first
    touches its port."""
    while True:
        try:
            return socket.create_connection(("127.0.0.1", port), timeout=socket_timeout)
        except OSError:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.02)


def wait_until_listening(port, timeout=10):
    """Waits until something listens on 127.0.0.1:`port`, without
    connecting (a connection would be the door's caller)."""
    wanted = "0100007F:%04X" % port
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        with open("/proc/net/tcp") as table:
            for row in table.readlines()[1:]:
                fields = row.split()
                if fields[1] == wanted and fields[3] == "0A":  # LISTEN
                    return
        time.sleep(0.02)
    raise AssertionError("nothing listens on port %d" % port)


def door_file(site, minutes=60, time_on=None, dte_lock=False, baud=2400):
    if time_on is None:
        now = time.localtime()
        time_on = now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec
    write_door_file(os.path.join(site.work, "KVDOORS.DAT"), 0, "Sysop", baud_rate=baud, com_port=1,
                    minutes=minutes, time_on=time_on, dte_lock=dte_lock)


class Door:
    """kvscan running with COM1 on `line`; its console is collected as it
    comes so that a long run never blocks on a full pipe."""

    def __init__(self, site, line, faketime=None, env=None, pass_fds=()):
        environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"),
                       "KVSCAN_DRIVE_C": site.c, "KVSCAN_DRIVE_D": site.logs,
                       "KVSCAN_COM1": line}
        environment.update(env or {})
        command = [os.environ["KVSCAN_BIN"]] + ARGS.split()
        if faketime:
            command = ["faketime", "-f", faketime] + command
            environment["ASAN_OPTIONS"] = "verify_asan_link_order=0"
        self.process = subprocess.Popen(command, cwd=site.work, env=environment,
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        pass_fds=pass_fds)
        self.console = bytearray()
        self.reader = threading.Thread(target=self._collect, daemon=True)
        self.reader.start()

    def _collect(self):
        while True:
            chunk = os.read(self.process.stdout.fileno(), 65536)
            if not chunk:
                return
            self.console += chunk

    def finish(self, timeout=30):
        """The exit code, after the console's last byte."""
        code = self.process.wait(timeout)
        self.reader.join(timeout)
        self.process.stdin.close()
        self.process.stdout.close()
        return code


class Caller:
    """The far end of the line on a descriptor (socket or pty master), or
    on two (the door's standard output and input)."""

    def __init__(self, fd, send_fd=None):
        self.fd = fd
        self.send_fd = fd if send_fd is None else send_fd
        self.received = bytearray()
        self.closed = False

    @classmethod
    def dial(cls, port, timeout=10):
        connection = connect(port, time.monotonic() + timeout, socket_timeout=None)
        return cls(connection.detach())

    def _read(self, timeout):
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return None
        try:
            chunk = os.read(self.fd, 65536)
        except OSError:  # a pty whose other side has gone
            chunk = b""
        self.closed = self.closed or not chunk
        return chunk

    def read_until(self, text, start=0, timeout=20):
        """Reads until `text` has arrived after position `start`."""
        deadline = time.monotonic() + timeout
        while self.received.find(text, start) < 0:
            left = deadline - time.monotonic()
            chunk = self._read(max(left, 0))
            if not chunk:
                raise AssertionError("no %r on the line; it got:\n%r" % (text, bytes(self.received)))
            self.received += chunk

    def read_for(self, seconds):
        """What arrives within `seconds`."""
        got = bytearray()
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            chunk = self._read(deadline - time.monotonic())
            if chunk:
                got += chunk
            elif chunk == b"":
                break
        self.received += got
        return bytes(got)

    def read_to_end(self, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise AssertionError("the line stayed open; it got:\n%r" % bytes(self.received))
            chunk = self._read(left)
            if chunk == b"":
                return bytes(self.received)
            if chunk:
                self.received += chunk

    def answer(self, dialogue):
        """Each key is sent once its text has arrived."""
        answered = 0
        for text, key in dialogue:
            self.read_until(text, answered)
            answered = self.received.index(text, answered) + len(text)
            self.send(key)

    def send(self, data):
        os.write(self.send_fd, data)

    def close(self):
        os.close(self.fd)
        if self.send_fd != self.fd:
            os.close(self.send_fd)


def telnet_data(stream):
    """The data of a telnet stream: negotiation removed, IAC IAC undone."""
    data = bytearray()
    i = 0
    while i < len(stream):
        if stream[i] != 0xFF:
            data.append(stream[i])
            i += 1
        elif stream[i + 1] == 0xFF:
            data.append(0xFF)
            i += 2
        elif stream[i + 1] in (0xFB, 0xFC, 0xFD, 0xFE):
            i += 3
        else:
            i += 2
    return bytes(data)

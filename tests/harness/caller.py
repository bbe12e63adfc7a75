"""The caller at the far end of the door's line, or the sysop at its
keyboard: reads what the door shows and answers its prompts. A dialogue is
a list of steps (text awaited, key): each key is sent once its text has
arrived after the text of the step before."""

import os
import select
import time

from harness.ports import connect


class Caller:
    """The far end of a line on a descriptor (a socket, a pty master, a
    pipe), or on two (read from the first, send to the second).
    `received` is every byte that came; `answered` is where the text of the
    last answered step ended; `closed` is set once the line has ended."""

    def __init__(self, fd, send_fd=None):
        self.fd = fd
        self.send_fd = fd if send_fd is None else send_fd
        self.received = bytearray()
        self.answered = 0
        self.closed = False

    @classmethod
    def dial(cls, port, timeout=10):
        """A caller connected to 127.0.0.1:`port` (a number)."""
        return cls.on_socket(connect(port, time.monotonic() + timeout, socket_timeout=None))

    @classmethod
    def on_socket(cls, connection):
        """A caller on `connection`, which it then owns."""
        connection.setblocking(True)
        return cls(connection.detach())

    def _read(self, timeout):
        """What came within `timeout` seconds: None when nothing came, b""
        when the line has ended."""
        ready, _, _ = select.select([self.fd], [], [], max(timeout, 0))
        if not ready:
            return None
        try:
            chunk = os.read(self.fd, 65536)
        except OSError:  # a pty whose other side has gone, a connection reset
            chunk = b""
        return chunk

    def _read_until(self, arrived, deadline):
        """Reads until `arrived()` holds or the line ends (True), or until
        `deadline` (time.monotonic) passes first (False)."""
        while not arrived():
            chunk = self._read(deadline - time.monotonic())
            if chunk == b"":
                self.closed = True
                return True
            if chunk:
                self.received += chunk
            elif time.monotonic() >= deadline:
                return False
        return True

    def _arrived(self, text, start):
        return lambda: self.received.find(text, start) >= 0

    def play(self, steps, timeout=60, to_end=True, linger=0.0):
        """Answers each step of `steps` (any iterable); a key None hangs up
        there: play returns `linger` seconds after its text, for the caller
        to close the line. Reads on until the line ends, or without
        `to_end` until the last step is answered. True when it got that
        far, False when `timeout` seconds passed first. A key that cannot
        be sent means the door has let go of the line: the caller answers
        no more and reads what is left, which tells why."""
        deadline = time.monotonic() + timeout
        for text, key in steps:
            if not self._read_until(self._arrived(text, self.answered), deadline):
                return False
            found = self.received.find(text, self.answered)
            if found < 0:  # the line ended first
                break
            self.answered = found + len(text)
            if key is None:
                time.sleep(linger)
                return True
            try:
                self.send(key)
            except OSError:
                break
        return self._read_until(lambda: False, deadline) if to_end else True

    def answer(self, dialogue, timeout=20):
        """Each key is sent once its text has arrived, each text within
        `timeout` seconds; returns once the last key is sent."""
        for text, key in dialogue:
            if not self.play([(text, key)], timeout, to_end=False):
                raise AssertionError("no %r on the line; it got:\n%r" % (text, bytes(self.received)))

    def read_until(self, text, start=0, timeout=20):
        """Reads until `text` has arrived after position `start`."""
        self._read_until(self._arrived(text, start), time.monotonic() + timeout)
        if self.received.find(text, start) < 0:
            raise AssertionError("no %r on the line; it got:\n%r" % (text, bytes(self.received)))

    def read_for(self, seconds):
        """What arrives within `seconds`."""
        start = len(self.received)
        self._read_until(lambda: False, time.monotonic() + seconds)
        return bytes(self.received[start:])

    def read_to_end(self, timeout=30):
        if not self._read_until(lambda: False, time.monotonic() + timeout):
            raise AssertionError("the line stayed open; it got:\n%r" % bytes(self.received))
        return bytes(self.received)

    def send(self, key):
        os.write(self.send_fd, key)

    def close(self):
        os.close(self.fd)
        if self.send_fd != self.fd:
            os.close(self.send_fd)


class Typist(Caller):
    """The sysop at a console: watches the console stream `stream()` (all
    of it so far) while `alive()`, and types each key of a dialogue with
    `type_key(key)`; a key that fails is the console's end."""

    POLL = 0.05  # seconds between looks at the stream

    def __init__(self, stream, alive, type_key):
        super().__init__(None)
        self.stream = stream
        self.alive = alive
        self.type_key = type_key

    def _read(self, timeout):
        time.sleep(min(max(timeout, 0), self.POLL))
        new = self.stream()[len(self.received):]
        if new:
            return new
        return None if self.alive() else b""

    def send(self, key):
        self.type_key(key)

    def close(self):
        pass


def answer_call(connection, script, timeout=90, linger=1.0):
    """Plays `script` as the caller on `connection` and hangs up (a key
    None hangs up there, `linger` seconds after its text, once the door
    waits for a key); returns every byte received."""
    caller = Caller.on_socket(connection)
    caller.play(script, timeout, linger=linger)
    caller.close()
    return bytes(caller.received)

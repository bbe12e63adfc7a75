"""Ports of 127.0.0.1 for a listener the test starts (kvscan's `listen:`
line, DOSBox's modem, QEMU's serial sockets, socat), and the caller's
connection to them."""

import socket
import time


class Port:
    """A port kept free for one listener until close(): a socket bound to it
    with SO_REUSEADDR, not listening, holds it. The system then gives it to
    no other bind of port 0 and to no outgoing connection, while a listener
    that sets SO_REUSEADDR too (every one named above does) binds it
    beside the holder. A port read off a socket that was then closed would
    be free for anyone until the listener bound it."""

    def __init__(self):
        self.holder = socket.socket()
        self.holder.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.holder.bind(("127.0.0.1", 0))
        self.number = self.holder.getsockname()[1]

    def close(self):
        self.holder.close()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.close()


def free_port():
    """A Port, held until its listener has bound it and the test closes it."""
    return Port()


def connect(port, deadline, socket_timeout=1, alive=lambda: True):
    """A connection to 127.0.0.1:`port` (a number), tried again until
    `deadline` (time.monotonic) while the listener is `alive()`: a listener
    may bind its port only a while after it starts."""
    while True:
        try:
            return socket.create_connection(("127.0.0.1", port), timeout=socket_timeout)
        except OSError:
            if time.monotonic() > deadline or not alive():
                raise
            time.sleep(0.02)


def wait_until_listening(port, timeout=10):
    """Waits until something listens on 127.0.0.1:`port` (a number), without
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

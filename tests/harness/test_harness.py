"""The harness's own promises, on which every test that uses it leans: a
free port stays held for its listener alone, and a caller answers each
step only after the text of the one before."""

import errno
import socket
import threading
import unittest

from harness.caller import Caller, Typist
from harness.ports import free_port


def bind(port, reuse):
    probe = socket.socket()
    if reuse:
        probe.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    probe.bind(("127.0.0.1", port))
    return probe


class HeldPort(unittest.TestCase):
    def test_the_port_is_the_listeners_alone_until_closed(self):
        port = free_port()
        self.addCleanup(port.close)
        with self.assertRaises(OSError) as refused:
            bind(port.number, reuse=False).close()
        self.assertEqual(refused.exception.errno, errno.EADDRINUSE)
        others = [free_port() for _ in range(200)]
        self.assertNotIn(port.number, [other.number for other in others])
        for other in others:
            other.close()
        with bind(port.number, reuse=True) as listener:
            listener.listen(1)
            with self.assertRaises(OSError):  # nor a second listener
                bind(port.number, reuse=True).close()
        port.close()
        bind(port.number, reuse=False).close()


class Dialogue(unittest.TestCase):
    def setUp(self):
        self.door, far = socket.socketpair()
        self.addCleanup(self.door.close)
        self.caller = Caller.on_socket(far)
        self.addCleanup(lambda: self.caller.closed or self.caller.close())

    def door_says(self, *texts):
        for text in texts:
            self.door.sendall(text)

    def test_each_step_waits_for_its_text_after_the_last_answered_one(self):
        self.door_says(b"menu? ")
        self.assertTrue(self.caller.play([(b"? ", b"A")], timeout=5, to_end=False))
        self.assertEqual(self.door.recv(10), b"A")
        # The "? " already answered does not answer the next step.
        self.assertFalse(self.caller.play([(b"? ", b"B")], timeout=0.3, to_end=False))
        self.door_says(b"more? ")
        self.assertTrue(self.caller.play([(b"? ", b"B")], timeout=5, to_end=False))
        self.assertEqual(self.door.recv(10), b"B")

    def test_the_line_ending_ends_the_play_with_what_came(self):
        cases = [("steps left unanswered", [(b"never", b"x")]),
                 ("every prompt answered", [(b"?", b"k")] * 2)]
        for name, steps in cases:
            with self.subTest(name):
                self.setUp()
                self.door_says(b"one? two?")
                self.door.shutdown(socket.SHUT_WR)
                self.assertTrue(self.caller.play(steps, timeout=5))
                self.assertEqual(bytes(self.caller.received), b"one? two?")
                self.assertTrue(self.caller.closed)

    def test_a_key_none_hangs_up_there(self):
        self.door_says(b"menu? and more")
        self.assertTrue(self.caller.play([(b"menu? ", None), (b"more", b"x")], timeout=5))
        self.assertFalse(self.caller.closed)
        self.door.setblocking(False)
        with self.assertRaises(BlockingIOError):  # nothing was sent
            self.door.recv(10)

    def test_a_door_gone_before_the_key_is_not_an_error(self):
        self.door_says(b"menu? ")
        self.door.close()
        self.assertTrue(self.caller.play([(b"menu? ", b"A"), (b"more", b"x")], timeout=5))
        self.assertEqual(bytes(self.caller.received), b"menu? ")


class Console(unittest.TestCase):
    def test_a_typist_types_as_the_stream_shows_each_text(self):
        stream, typed, alive = bytearray(), [], threading.Event()
        alive.set()
        typist = Typist(lambda: bytes(stream), alive.is_set, typed.append)
        playing = threading.Thread(target=typist.play,
                                   args=([(b"a", 1), (b"b", 2)], 5, False))
        playing.start()
        stream += b"xa"
        stream += b"ab"  # the second a answers nothing
        playing.join(5)
        self.assertEqual(typed, [1, 2])
        alive.clear()  # the console's end ends the play
        self.assertTrue(typist.play([(b"never", 3)], timeout=5, to_end=False))
        self.assertEqual(typed, [1, 2])


if __name__ == "__main__":
    unittest.main()

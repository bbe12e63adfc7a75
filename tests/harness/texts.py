"""What the door asks its caller, the answers of a whole scan, and the
line's flow-control characters."""

import itertools

SELECTION_PROMPT = b"MESSAGE SCAN SELECTION [A Q S] "
MORE_PROMPT = b"More: <S>top, <N>onStop, < ENTER > to continue? "
XON, XOFF = b"\x11", b"\x13"


def scan_all(pauses=None, enter=b"\r"):
    """The steps of a caller who scans all conferences (A at the menu) and
    answers `pauses` "More" prompts with `enter` (a list), or every one (an
    endless iterator) when `pauses` is None."""
    if pauses is None:
        return itertools.chain([(SELECTION_PROMPT, b"A")], itertools.repeat((MORE_PROMPT, enter)))
    return [(SELECTION_PROMPT, b"A")] + [(MORE_PROMPT, enter)] * pauses

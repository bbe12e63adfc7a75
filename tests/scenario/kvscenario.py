"""What the scenario tests judge a run of the real kvscan by (the run
itself: harness.site.Site.run): a scan against the reviewed transcripts of
golden/ and its counts against those worked out plainly from the tree. The
host model and the site are here too, for the tests to import from one
place."""

import os
import re

from harness.site import LOCAL_ARGS, Site  # noqa: F401
from harness.texts import MORE_PROMPT, SELECTION_PROMPT  # noqa: F401
from make_host import (DELETED, Caller, Conference, Host, Message, name_key,  # noqa: F401
                       write_door_file)

LOCAL_LINE = b"<<<<<     Running this program locally     >>>>>\r\n"
BANNER = (b"\r\nKVSCAN - Kestovar Message Base Scan Utility - Version 1.2\r\n"
          b"by Arne Halvardson, Driftwood Lantern BBS (555) 362-0148\r\n")


def menu(queued_count):
    return (b"\r\nYou can scan for messages sent to you...\r\n\r\n"
            b"   <A>  Scan All Message Conferences\r\n"
            b"   <Q>  Scan %d Queued Conferences\r\n"
            b"   <S>  Skip Message Scan and continue...\r\n\r\n" % queued_count + SELECTION_PROMPT)


class Tally:
    """What the scan must find, worked out plainly from the tree."""

    def __init__(self, host, user, name, level, selection):
        key = name_key(name)
        caller = host.callers[user]
        self.counts = dict(total=0, new=0, queued=0, new_to_you=0, old_to_you=0, from_you=0)
        self.scanned, self.new_marks, self.old_marks = [], set(), set()
        self.conference_count = min(len(host.conferences), 255)
        self.queued_count = 0
        for n, conference in enumerate(host.conferences[:255], start=1):
            level_needed = conference.level if conference.level < 0x8000 else conference.level - 0x10000
            if not (level_needed == level if conference.exact else level_needed <= level):
                continue
            queued = n in caller.queued
            self.queued_count += queued
            self.counts["total"] += len(conference.messages)
            if selection == "Q" and not queued:
                continue
            self.scanned.append(n)
            last = conference.last_read[user]
            new = sum(1 for m in conference.messages if m.number > last and m.state != DELETED)
            self.counts["new"] += new
            self.counts["queued"] += new if queued else 0
            self.counts["from_you"] += sum(1 for m in conference.messages
                                           if m.from_key == key and m.state != DELETED)
            for m in conference.messages:
                if m.to_key != key or m.skip:
                    continue
                if m.old:
                    self.counts["old_to_you"] += 1
                    self.old_marks.add(n)
                else:
                    self.counts["new_to_you"] += 1
                    self.new_marks.add(n)


GOLDEN_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden")


def golden(name):
    """A reviewed transcript: the exact bytes of one run, in golden/NAME.txt."""
    with open(os.path.join(GOLDEN_DIR, name + ".txt"), "rb") as f:
        return f.read()


COUNTERS = [("total", b"Total Messages Available"), ("new", b"Total New Messages"),
            ("queued", b"New Messages Queued"), ("new_to_you", b"New Messages To You"),
            ("old_to_you", b"Old Messages To You"), ("from_you", b"Messages From You")]
HINT = b"Use Option \"M\" to access the Message Menu"


def shown_counts(received):
    """The statistics a report shows, by counter."""
    counts = {}
    for key, label in COUNTERS:
        found = re.search(re.escape(label) + rb": +([0-9,]+)\r\n", received)
        if found:
            counts[key] = int(found.group(1).replace(b",", b""))
    return counts


def shown_progress(received):
    """The conference numbers the progress line named, in order."""
    found = re.search(rb"Searching (?:Queued )?Conference #([0-9\x08]*)\r", received)
    return [int(n) for n in re.split(rb"\x08+", found.group(1))] if found else []


def shown_marks(received, label):
    """The conferences a mail list names, over all its lines."""
    lines = re.findall(re.escape(label) + rb"((?:[0-9]+, )*)\x08\x08 \r\n", received)
    return {int(n) for line in lines for n in re.findall(rb"[0-9]+", line)}


def assert_report(test, received, tally, selection="A", forced=False, head=LOCAL_LINE):
    """A whole scan shows the menu (unless forced) and the counts, scanned
    conferences and mail lists the tree holds; its layout is judged by the
    transcripts of golden/."""
    start = head + BANNER + (b"" if forced else menu(tally.queued_count) + selection.encode()
                             + b"\r\n\r\n")
    test.assertTrue(received.startswith(start), received[:len(start) + 40])
    if forced:
        test.assertNotIn(SELECTION_PROMPT, received)
    if selection == "S":
        test.assertEqual(received, start)
        return
    expected = dict(tally.counts)
    if selection == "Q":
        del expected["queued"]
    test.assertEqual(shown_counts(received), expected)
    test.assertEqual(shown_progress(received), tally.scanned)
    test.assertEqual(shown_marks(received, b"NEW mail in conference: "), tally.new_marks)
    test.assertEqual(shown_marks(received, b"OLD Mail in conference: "), tally.old_marks)
    test.assertEqual(HINT in received, tally.counts["new_to_you"] + tally.counts["old_to_you"]
                     + tally.counts["from_you"] > 0)


def error_report(error_text, info):
    """What the caller reads when a host file fails."""
    return (b"\r\n\r\n\r\n\x07An unexpected error occurred during processing\r\n"
            b"Error type: " + error_text + b"\r\nError Info: " + info + b"\r\n"
            b"Sysop has been notified in the LOG file\r\n\r\n")

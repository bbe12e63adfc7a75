#!/usr/bin/env python3
"""Makes a Kestovar host tree: the system, node, conference and caller files
and the index, pointer and last-read files of every conference.

The directory written stands for drive C: (point KVSCAN_DRIVE_C at it):

    KV\\KVNODE.DAT, KV\\KVMCONF.DAT        system directory  C:\\KV\\
    KV\\DATA\\KVSYSTEM.DAT, KVUSERS.DAT   data directory    C:\\KV\\DATA\\
    KV\\MSGS\\KVMSGnn.IDX/.PTR/.LMR       message directory C:\\KV\\MSGS\\

As a program: a random but realistic tree from a seed and a size.
As a module: the record layouts and a small model (Host, Conference,
Message, Caller) from which tests build exact trees.
"""

import argparse
import os
import random
import struct
import sys
import time
import zlib

SYSTEM_DIR = "C:\\KV\\"
DATA_DIR = "C:\\KV\\DATA\\"
MESSAGE_DIR = "C:\\KV\\MSGS\\"
DELETED = 0xFFFFFFFF


def name_key(name):
    """The index's 32-bit key of a name: the CRC-32 register without the
    final inversion."""
    data = name.encode("latin-1") if isinstance(name, str) else name
    return zlib.crc32(data) ^ 0xFFFFFFFF


def counted(text, capacity):
    """A counted string field: a length byte, the characters, zero fill."""
    data = text.encode("latin-1")[:capacity]
    return bytes([len(data)]) + data + bytes(capacity - len(data))


def place(record, offset, data):
    record[offset:offset + len(data)] = data


def node_record(data_path, message_path):
    record = bytearray(256)
    place(record, 18, counted(data_path, 28))
    place(record, 105, counted(message_path, 150))
    return bytes(record)


def system_record(board_name):
    record = bytearray(256)
    place(record, 0, counted(board_name, 40))
    return bytes(record)


def conference_record(level, exact, title=""):
    record = bytearray(128)
    place(record, 0, struct.pack("<H", level & 0xFFFF))
    place(record, 2, counted(title, 40))
    record[44] = 1 if exact else 0
    return bytes(record)


def caller_record(name, date, queued):
    record = bytearray(315)
    place(record, 0, counted(name, 25))
    place(record, 77, counted(date, 8))
    for conference in queued:
        record[156 + conference // 8] |= 1 << (conference % 8)
    return bytes(record)


def index_entry(from_key, to_key, number, state):
    return struct.pack("<IIiI", from_key, to_key, number, state)


def pointer_record(skip, old):
    record = bytearray(256)
    record[158] = 1 if skip else 0
    record[159] = 1 if old else 0
    return bytes(record)


def message_file_name(conference, extension):
    number = "%02d" % conference if conference < 100 else str(conference)
    return "KVMSG%s.%s" % (number, extension)


class Message:
    def __init__(self, number, sender="ALL", to="ALL", deleted=False, skip=False, old=False,
                 from_key=None, to_key=None):
        self.number = number
        self.from_key = name_key(sender) if from_key is None else from_key
        self.to_key = name_key(to) if to_key is None else to_key
        self.state = DELETED if deleted else 0
        self.skip = skip
        self.old = old


class Conference:
    """`last_read` holds one number per caller record, in record order; a
    shorter list leaves the later callers without a last-read record."""

    def __init__(self, level=0, exact=False, messages=(), last_read=(), title=""):
        self.level = level
        self.exact = exact
        self.messages = list(messages)
        self.last_read = list(last_read)
        self.title = title


class Caller:
    def __init__(self, name, date="01-01-90", queued=()):
        self.name = name
        self.date = date
        self.queued = set(queued)


class Host:
    def __init__(self, conferences=(), callers=(), board_name="The Quiet Harbour BBS"):
        self.conferences = list(conferences)
        self.callers = list(callers)
        self.board_name = board_name

    def write(self, root):
        """Writes the tree under `root` (the directory for drive C:)."""
        system = os.path.join(root, "KV")
        data = os.path.join(system, "DATA")
        messages = os.path.join(system, "MSGS")
        for directory in (system, data, messages):
            os.makedirs(directory, exist_ok=True)
        write_file(os.path.join(system, "KVNODE.DAT"), node_record(DATA_DIR, MESSAGE_DIR))
        write_file(os.path.join(data, "KVSYSTEM.DAT"), system_record(self.board_name))
        write_file(os.path.join(system, "KVMCONF.DAT"), b"".join(
            conference_record(c.level, c.exact, c.title) for c in self.conferences))
        write_file(os.path.join(data, "KVUSERS.DAT"), b"".join(
            caller_record(c.name, c.date, c.queued) for c in self.callers))
        for number, conference in enumerate(self.conferences, start=1):
            write_conference(messages, number, conference)


def write_file(path, data):
    with open(path, "wb") as f:
        f.write(data)


def write_conference(directory, number, conference):
    def path(extension):
        return os.path.join(directory, message_file_name(number, extension))

    with open(path("IDX"), "wb") as idx, open(path("PTR"), "wb") as ptr:
        for m in conference.messages:
            idx.write(index_entry(m.from_key, m.to_key, m.number, m.state))
            ptr.write(pointer_record(m.skip, m.old))
    write_file(path("LMR"), b"".join(struct.pack("<i", n) for n in conference.last_read))


def write_door_file(path, user_number, name, security_level=100, baud_rate=0, com_port=0,
                    system_dir=SYSTEM_DIR, minutes=60, time_on=None, dte_lock=False,
                    max_baud=19200):
    """A door-information file of 32 lines for one caller, logged on now
    unless `time_on` (seconds since midnight) says otherwise."""
    if time_on is None:
        now = time.localtime()
        time_on = now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec
    flag = lambda on: "TRUE" if on else "FALSE"
    lines = [str(user_number), name, name, name, str(baud_rate), str(com_port), "60", "999",
             system_dir, "TRUE", str(security_level), "0", "0", str(minutes), str(time_on), "0",
             "FALSE", "FALSE", flag(dte_lock), str(max_baud), "FALSE", "1", "1", "1",
             "10", "0", "0", "0", "0", "0", "(555) 010-4477", "Port Ellery, ME"]
    with open(path, "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("latin-1"))


FIRST_NAMES = ["Mary", "John", "Linda", "Robert", "Susan", "Michael", "Karen", "David", "Nancy",
               "James", "Betty", "William", "Helen", "Richard", "Sandra", "Thomas", "Donna",
               "Gary", "Carol", "Kevin", "Ruth", "Brian", "Sharon", "Dennis", "Laura", "Walter",
               "Irene", "Harold", "Gloria", "Eugene", "Agnes", "Ralph", "Wanda", "Floyd"]
LAST_NAMES = ["Okafor", "Lindqvist", "Brennan", "Marsh", "Delacroix", "Hartley", "Novak",
              "Ibarra", "Whitcombe", "Tran", "Sokolov", "Pemberton", "Quinlan", "Achterberg",
              "Valdez", "Moreau", "Ashgrove", "Keel", "Petrakis", "Fairweather", "Dunmore",
              "Halloran", "Yoshida", "Castellan", "Rudd", "Ferreira", "Blackwood", "Osei"]
TITLES = ["General", "Sysop News", "Programming", "Ham Radio", "Genealogy", "Games", "For Sale",
          "Pascal", "Modems", "Politics", "Cooking", "Fishing", "OS/2", "Amiga", "Writers"]
LEVELS = [(0, False), (10, False), (20, False), (50, False), (100, False), (-1, False),
          (100, True), (255, False), (999, False), (500, True)]


def generate(seed, entries, conference_count, caller_count):
    """A random tree: `entries` index entries spread over the conferences."""
    rng = random.Random(seed)
    callers = [Caller("Sysop", "01-01-90")]
    used = {"Sysop"}
    while len(callers) < caller_count:
        name = "%s %s" % (rng.choice(FIRST_NAMES), rng.choice(LAST_NAMES))
        if name in used:
            name = "%s %s" % (name, rng.choice("ABCDEFGHJKLMNPRSTW"))
        if name in used:
            continue
        used.add(name)
        date = "%02d-%02d-%02d" % (rng.randint(1, 12), rng.randint(1, 28), rng.randint(90, 99))
        callers.append(Caller(name, date))
    conferences = []
    weights = [rng.random() + 0.1 for _ in range(conference_count)]
    total = sum(weights)
    remaining = entries
    for i in range(conference_count):
        size = remaining if i == conference_count - 1 else min(remaining, int(entries * weights[i] / total))
        remaining -= size
        level, exact = LEVELS[0] if i == 0 else rng.choice(LEVELS)
        title = "%s %d" % (rng.choice(TITLES), i + 1)
        conferences.append(random_conference(rng, size, level, exact, title, callers))
    for caller in callers:
        caller.queued = {n for n in range(1, conference_count + 1) if rng.random() < 0.3}
    return Host(conferences, callers)


def random_conference(rng, size, level, exact, title, callers):
    keys = [name_key(c.name) for c in callers] + [name_key("ALL")] * max(3, len(callers) // 4)
    number = rng.randint(1, 500)
    messages = []
    for _ in range(size):
        number += rng.choice((1, 1, 1, 2, 3))
        m = Message(number, from_key=rng.choice(keys), to_key=rng.choice(keys),
                    deleted=rng.random() < 0.04, skip=rng.random() < 0.05, old=rng.random() < 0.4)
        messages.append(m)
    first = messages[0].number if messages else 0
    last = messages[-1].number if messages else 0
    last_read = [rng.choice((0, first, (first + last) // 2, last, last + 5)) for _ in callers]
    return Conference(level, exact, messages, last_read, title)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("root", help="directory to write; it stands for drive C:")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--entries", type=int, default=2000, help="index entries in all")
    parser.add_argument("--conferences", type=int, default=12)
    parser.add_argument("--callers", type=int, default=40)
    parser.add_argument("--door", metavar="DIR",
                        help="also write KVDOORS.DAT for a caller into DIR")
    parser.add_argument("--door-user", type=int, default=1, help="the caller's record number")
    parser.add_argument("--door-level", type=int, default=100, help="the caller's security level")
    args = parser.parse_args()
    if not 0 <= args.conferences <= 255:
        parser.error("--conferences must be 0 to 255")
    if args.conferences == 0 and args.entries:
        parser.error("entries need at least one conference")
    if args.callers < 1:
        parser.error("--callers must be at least 1")
    host = generate(args.seed, args.entries, args.conferences, args.callers)
    host.write(args.root)
    if args.door:
        if not 0 <= args.door_user < len(host.callers):
            parser.error("--door-user must name one of the %d callers" % len(host.callers))
        os.makedirs(args.door, exist_ok=True)
        write_door_file(os.path.join(args.door, "KVDOORS.DAT"), args.door_user,
                        host.callers[args.door_user].name, args.door_level)
    print("%s: %d conferences, %d callers, %d index entries" % (
        args.root, len(host.conferences), len(host.callers),
        sum(len(c.messages) for c in host.conferences)), file=sys.stderr)


if __name__ == "__main__":
    main()

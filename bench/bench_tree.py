"""The trees of the scan benchmarks: 255 conferences open to the local
caller (Sysop, caller record 0), the index entries spread evenly over them,
a given share of them to the caller, and a last-read record for each
caller. Written straight as bytes, so a tree of millions of entries takes
seconds; the list of the caller's mails (pointer file and record offset,
one a line) is written beside the tree as mails.txt."""

import os
import random
import struct

import make_host

CONFERENCES = 255
CALLER = "Sysop"


def write_tree(root, entries, mail_share, callers=500, seed=7):
    """Returns the number of mails to the caller."""
    rng = random.Random(seed)
    caller = make_host.name_key(CALLER)
    names = [make_host.Caller(CALLER)] + [make_host.Caller("Caller %d" % n) for n in range(1, callers)]
    others = [make_host.name_key(c.name) for c in names[1:]] + [make_host.name_key("ALL")]
    make_host.Host([make_host.Conference() for _ in range(CONFERENCES)], names).write(root)
    messages = os.path.join(root, "KV", "MSGS")
    mails = []
    for number in range(1, CONFERENCES + 1):
        size = entries // CONFERENCES + (1 if number <= entries % CONFERENCES else 0)
        ptr = os.path.join(messages, make_host.message_file_name(number, "PTR"))
        index, pointers = bytearray(), bytearray()
        for position in range(size):
            to_caller = rng.random() < mail_share
            state = make_host.DELETED if rng.random() < 0.04 else 0
            index += make_host.index_entry(rng.choice(others), caller if to_caller else rng.choice(others),
                                           position + 1, state)
            pointers += make_host.pointer_record(rng.random() < 0.05, rng.random() < 0.4)
            if to_caller:
                mails.append("%s %d\n" % (ptr, position * 256))
        make_host.write_file(os.path.join(messages, make_host.message_file_name(number, "IDX")), index)
        make_host.write_file(ptr, pointers)
        last_read = [rng.randint(0, size + 1) for _ in names]
        make_host.write_file(os.path.join(messages, make_host.message_file_name(number, "LMR")),
                             b"".join(struct.pack("<i", n) for n in last_read))
    with open(os.path.join(root, "mails.txt"), "w") as listing:
        listing.writelines(mails)
    return len(mails)


def tree(directory, entries, mail_share):
    """The tree of that size and share under `directory`, written once."""
    root = os.path.join(directory, "%d-%g" % (entries, mail_share))
    if not os.path.exists(os.path.join(root, "mails.txt")):
        write_tree(root, entries, mail_share)
    return root

"""For scenario tests of a remote caller: kvscan runs with COM1 on a line
(a listening socket, an inherited descriptor, a pty; harness.node.Node)
and the test (harness.caller.Caller), or a Debian client, sits at the far
end."""

import os
import time

from kvscenario import write_door_file

HANG_UP = b"\x01\x01\x01ATH\r"
START_OF_DAY = "@2026-12-22 10:00:00"
TEN_O_CLOCK = 36000


def door_file(site, minutes=60, time_on=None, dte_lock=False, baud=2400):
    if time_on is None:
        now = time.localtime()
        time_on = now.tm_hour * 3600 + now.tm_min * 60 + now.tm_sec
    write_door_file(os.path.join(site.work, "KVDOORS.DAT"), 0, "Sysop", baud_rate=baud, com_port=1,
                    minutes=minutes, time_on=time_on, dte_lock=dte_lock)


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

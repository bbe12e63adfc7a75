"""A node: kvscan started in a site's node directory with the environment
a host gives it, its console and errors collected as they come."""

import os
import selectors
import subprocess
import threading
import time

from harness.caller import Caller
from harness.fast_clock import forget_fast_clock, with_fast_clock
from harness.ports import free_port


def node_environment(drive_c, drive_d=None, **more):
    """The environment of a run on the host tree `drive_c` (and the log
    drive `drive_d`): nothing of the test's own but PATH."""
    environment = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "KVSCAN_DRIVE_C": drive_c}
    if drive_d:
        environment["KVSCAN_DRIVE_D"] = drive_d
    environment.update(more)
    return environment


def kvscan_command(arguments, environment, faketime=None):
    """The command line of kvscan (KVSCAN_BIN) with `arguments` (a list),
    its environment set for the fast clock `faketime` (faketime's notation)
    when given."""
    if faketime:
        with_fast_clock(environment, faketime)
    return [os.environ["KVSCAN_BIN"]] + list(arguments)


class Result:
    def __init__(self, out, code):
        self.out = out
        self.code = code


def run_to_end(command, cwd, environment, dialogue=(), timeout=60, errors=None):
    """Runs `command` with its console on pipes: each key of `dialogue` is
    typed at the keyboard once its text has appeared on the console. The
    console and the exit code; a run still going after `timeout` seconds is
    killed and fails the test. `errors` is its standard error
    (subprocess.STDOUT: on the console)."""
    process = subprocess.Popen(command, cwd=cwd, env=environment, stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=errors)
    sysop = Caller(process.stdout.fileno(), process.stdin.fileno())
    if not sysop.play(dialogue, timeout):
        process.kill()
        process.wait()
        forget_fast_clock(process.pid)
        process.stdin.close()
        process.stdout.close()
        raise AssertionError("kvscan did not end; it showed:\n%r" % bytes(sysop.received))
    code = process.wait()
    forget_fast_clock(process.pid)
    process.stdin.close()
    process.stdout.close()
    return Result(bytes(sysop.received), code)


class Node:
    """kvscan with `arguments` (a string) running in the site's node
    directory (or `work`). COM`com` is `line` (a line setting), or with
    `listen` a TCP port of its own (`port`, held until finish), with
    `telnet` spoken on it; with neither it keeps the platform's default.
    `keyboard` is its standard input (the local keyboard: a pipe, or
    subprocess.DEVNULL for one that has ended). The console (standard
    output) and the errors are collected in the background; `started` and
    `ended` are the times (time.monotonic) of the start and the end."""

    def __init__(self, site, arguments="/NOLOG", line=None, listen=False, telnet=False, com=1,
                 work=None, env=None, faketime=None, pass_fds=(), keyboard=subprocess.PIPE):
        self.port = free_port() if listen else None
        if self.port:
            line = "listen:127.0.0.1:%d%s" % (self.port.number, ",telnet" if telnet else "")
        environment = node_environment(site.c, site.logs)
        if line is not None:
            environment["KVSCAN_COM%d" % com] = line
        environment.update(env or {})
        command = kvscan_command(arguments.split(), environment, faketime)
        self.started = time.monotonic()
        self.process = subprocess.Popen(command, cwd=work or site.work, env=environment,
                                        stdin=keyboard, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, pass_fds=pass_fds)
        self.console, self.errors = bytearray(), bytearray()
        self.ended = None
        self.collector = threading.Thread(target=self._collect, daemon=True)
        self.collector.start()

    def _collect(self):
        streams = selectors.DefaultSelector()
        streams.register(self.process.stdout, selectors.EVENT_READ, self.console)
        streams.register(self.process.stderr, selectors.EVENT_READ, self.errors)
        while streams.get_map():
            for key, _ in streams.select():
                chunk = os.read(key.fd, 65536)
                if chunk:
                    key.data.extend(chunk)
                else:
                    streams.unregister(key.fileobj)
        streams.close()
        self.process.wait()
        forget_fast_clock(self.process.pid)
        self.ended = time.monotonic()

    def dial(self, timeout=10):
        """A caller on the node's own port."""
        return Caller.dial(self.port.number, timeout)

    def type_keys(self, keys):
        """Types `keys` at the local keyboard; False once it has gone."""
        try:
            self.process.stdin.write(keys)
            self.process.stdin.flush()
            return True
        except OSError:
            return False

    def finish(self, timeout=60):
        """The exit code, after the console's last byte; a run still going
        after `timeout` seconds is killed and fails the test."""
        self.collector.join(timeout)
        if self.collector.is_alive():
            self.process.kill()
            self.collector.join()
            raise AssertionError("kvscan did not end; console:\n%r\nerrors:\n%r"
                                 % (bytes(self.console), bytes(self.errors)))
        for stream in (self.process.stdin, self.process.stdout, self.process.stderr):
            if stream:
                stream.close()
        if self.port:
            self.port.close()
        return self.process.returncode

"""A run's clock set or sped up by libfaketime, preloaded directly.

The library keeps a semaphore and a shared-memory file in /dev/shm, named by
the number of the process that loaded it first, and removes them only at an
orderly exit, which kvscan's end (_exit) skips; a later process given the same
number then fails to start. So whoever starts a run with a fast clock
forgets it once the run has ended (`forget_fast_clock`). The `faketime`
command is not used: it leaves the same pair behind every run that is killed."""

import glob
import os

LIBRARY_PLACES = ("/usr/lib/*/faketime/libfaketime.so.1", "/usr/lib/faketime/libfaketime.so.1")


def faketime_library():
    for place in LIBRARY_PLACES:
        found = sorted(glob.glob(place))
        if found:
            return found[0]
    raise FileNotFoundError("libfaketime.so.1 (Debian package faketime) is not installed")


def with_fast_clock(environment, clock):
    """Sets `environment` (a dict, changed in place and returned) for a run
    whose clock is `clock` in faketime's notation ("@2026-12-22 23:59:00 x100",
    "+0 x10"). The sanitizer runtime must not refuse the preloaded library."""
    preloaded = environment.get("LD_PRELOAD")
    environment["LD_PRELOAD"] = faketime_library() + (" " + preloaded if preloaded else "")
    environment["FAKETIME"] = clock
    options = environment.get("ASAN_OPTIONS")
    environment["ASAN_OPTIONS"] = (options + ":" if options else "") + "verify_asan_link_order=0"
    return environment


def forget_fast_clock(pid):
    """Removes the library's semaphore and shared memory of the ended
    process `pid` (nothing when it had no fast clock)."""
    for name in ("faketime_shm_%d" % pid, "sem.faketime_sem_%d" % pid):
        try:
            os.unlink(os.path.join("/dev/shm", name))
        except FileNotFoundError:
            pass

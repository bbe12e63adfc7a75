"""A run's clock set or sped up by libfaketime, preloaded directly.

The `faketime` command is not used: it leaves a semaphore and a shared-memory
file in /dev/shm, named by its process number, behind every run that is
killed, and it refuses to start once a later run is given the same number,
so a long day of tests makes it fail at random."""

import glob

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

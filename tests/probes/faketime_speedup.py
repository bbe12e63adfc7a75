"""The platform's waits and clocks run fast under a speeded-up faketime.

Runs the wait probe (20 simulated seconds of waits) under `faketime x100`
and checks that the simulated clocks moved by about 20 seconds while far
less real time passed."""
import os
import subprocess
import sys
import time
import unittest

PROBE = os.environ["WAIT_PROBE"]


def faketime_environment():
    """The sanitizer runtime of the test build must not refuse the preloaded
    faketime library."""
    environment = dict(os.environ)
    options = environment.get("ASAN_OPTIONS", "")
    environment["ASAN_OPTIONS"] = (options + ":" if options else "") + "verify_asan_link_order=0"
    return environment


class FaketimeSpeedUp(unittest.TestCase):
    def test_twenty_simulated_seconds_pass_in_a_fraction_of_the_time(self):
        began = time.monotonic()
        result = subprocess.run(["faketime", "-f", "+0 x100", PROBE],
                                env=faketime_environment(), capture_output=True, text=True,
                                timeout=30, check=True)
        real = time.monotonic() - began
        seconds, milliseconds = (int(field) for field in result.stdout.split())
        # Generous upper bounds: on a loaded machine each wait overruns a little
        # in real time, which the speed-up multiplies.
        self.assertIn(seconds, range(19, 31), result.stdout)
        self.assertGreaterEqual(milliseconds, 19900, result.stdout)
        self.assertLess(milliseconds, 30000, result.stdout)
        self.assertLess(real, 10.0)


if __name__ == "__main__":
    sys.exit(unittest.main())

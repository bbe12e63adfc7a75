"""The platform's waits and clocks run fast under a speeded-up faketime.

Runs the wait probe (20 simulated seconds of waits) under `faketime x100`
and checks that the simulated clocks moved by about 20 seconds while far
less real time passed."""
import os
import subprocess
import sys
import time
import unittest

from harness.fast_clock import with_fast_clock

PROBE = os.environ["WAIT_PROBE"]


class FaketimeSpeedUp(unittest.TestCase):
    def test_twenty_simulated_seconds_pass_in_a_fraction_of_the_time(self):
        began = time.monotonic()
        result = subprocess.run([PROBE], env=with_fast_clock(dict(os.environ), "+0 x100"),
                                capture_output=True, text=True,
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

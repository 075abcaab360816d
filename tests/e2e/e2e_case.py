"""The base of every end-to-end test: the program's path from the command line and a fresh
private desktop per test, always torn down."""

import sys
import time
import unittest

import xsession

TITLE = r"^Korvan Clock - Dudiraridav 1\.5\.8$"
PROGRAM = None


class EndToEndCase(unittest.TestCase):
    def session(self):
        s = xsession.XSession(PROGRAM)
        s.__enter__()
        self.addCleanup(s.close)
        # The program's own output is the first thing to read when a test fails; ctest shows
        # it only then.
        self.addCleanup(self._show_program_output, s)
        return s

    @staticmethod
    def _show_program_output(session):
        log = session.program_log()
        if log:
            sys.stderr.write("--- program output ---\n" + log + "--- end ---\n")

    def settle(self, what, read, expected, timeout=5.0):
        """Polls read() until it equals expected; on timeout fails showing the last value."""
        timeout = xsession.scaled(timeout)
        deadline = time.monotonic() + timeout
        while True:
            value = read()
            if value == expected or time.monotonic() >= deadline:
                break
            time.sleep(0.05)
        self.assertEqual(value, expected, f"{what} (waited {timeout:.0f} s)")
        return value

    def assertExitsCleanly(self, session, proc):
        status = session.stop_program(proc)
        self.assertEqual(status, 0, "exit status after SIGTERM")

    def window_in_mode(self, session, bar_mode, timeout=xsession.DEFAULT_WAIT):
        """The program's visible window once it is in the asked mode: bar mode has no frame
        and stays on top, window mode has a caption and normal stacking."""

        def find():
            for w in session.find_windows(TITLE):
                extents = session.frame_extents(w)
                if extents is None:
                    continue
                framed = extents[2] > 0
                on_top = "_NET_WM_STATE_ABOVE" in session.wm_state(w)
                if framed != bar_mode and on_top == bar_mode:
                    return w
            return None

        return xsession.poll("the window in " + ("bar" if bar_mode else "window") + " mode",
                             find, timeout)


def main():
    global PROGRAM
    if len(sys.argv) < 2:
        sys.exit(f"usage: {sys.argv[0]} PROGRAM [unittest options]")
    PROGRAM = sys.argv.pop(1)
    unittest.main(module="__main__", verbosity=2)

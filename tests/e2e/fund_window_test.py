"""The fund window never holds the bar up: a device chosen in it is refused at once, a file that
does not come (here held by a lease, as a stalled network share holds it) is read on a thread of
its own while the bar's clocks tick on, Cancel leaves the table, and SIGTERM during a reading
saves the settings and ends the program at once."""

import fcntl
import os
import re
import signal
import time

import atspi
import e2e_case
import reg_file
import xsession

DISPLAY_WITH_TOOLS = 63 | 1 << 7
START = "2026-12-12 12:03:00"
FUND_TITLE = "Brindlewick Korvan Fund Analyzer 0.1.0"
# A clock reads as its time, or as a sentence ending in it ("Building tick in 04:30:04").
TIME_TEXT = re.compile(r"\d\d:\d\d:\d\d$")


class FundWindowTest(e2e_case.EndToEndCase):
    def test_readings_never_stop_the_clocks(self):
        s = self.session()
        os.makedirs(os.path.dirname(s.settings_path()))
        with open(s.settings_path(), "w") as f:
            f.write(reg_file.render({"display_clks": {"display_clks": DISPLAY_WITH_TOOLS}}))
        # One file for each reading: a lease holds only until the first opening's wait ends.
        stalled = []
        for name in ("stalled.csv", "stalled-again.csv"):
            stalled.append(os.path.join(s.tmp, name))
            with open(stalled[-1], "w") as f:
                f.write("Date,Direction,Member,Amount\nx,in,Late,1\n")
        a11y = atspi.AccessibilityBus(s)
        proc = s.start_program(fake_time=START)
        s.wait_window(e2e_case.TITLE)
        app = a11y.application("Dudiraridav")
        bar = xsession.poll("the bar on the accessibility bus",
                            lambda: app.child_named("Korvan Clock - Dudiraridav 1.5.8"))
        tools = xsession.poll("the Tools button on the bar", lambda: app.find("push button", "Tools menu"))

        a11y.drain()
        s.click(*tools.centre())
        menu = a11y.wait_shown("popup menu")
        entry = next(item for item in menu.children() if item.name == "Alliance Fund Parser")
        s.click(*entry.centre())
        s.wait_window("^" + re.escape(FUND_TITLE) + "$")
        window = xsession.poll("the fund window on the accessibility bus",
                               lambda: app.child_named(FUND_TITLE))
        load = window.find("push button", "Load CSV")

        # A device: refused at once with a message, the clocks ticking behind it.
        self.choose_file(s, a11y, load, "/dev/zero")
        message = xsession.poll("the refusal", lambda: self.text_in(
            app, "cannot be opened: it is not a regular file"))
        self.assertIn('"/dev/zero"', message)
        self.assertClocksTick(bar)
        s.run(["xdotool", "key", "--clearmodifiers", "Return"])

        # A file that does not come: the reading waits on its own thread.
        self.choose_file(s, a11y, load, self.hold_lease(stalled[0]))
        cancel = xsession.poll("Cancel while the file is read",
                               lambda: window.find("push button", "Cancel"))
        self.assertClocksTick(bar)
        s.click(*cancel.centre())
        xsession.poll("the hint after Cancel", lambda: self.text_in(
            window, "Reading cancelled; the table is as it was."))
        self.assertClocksTick(bar)

        # SIGTERM during a second reading: the settings saved, the program gone at once.
        os.remove(s.settings_path())
        self.choose_file(s, a11y, load, self.hold_lease(stalled[1]))
        xsession.poll("Cancel during the second reading",
                      lambda: window.find("push button", "Cancel"))
        started = time.monotonic()
        status = s.stop_program(proc, timeout=2.0)
        self.assertLess(time.monotonic() - started, 2.0)
        self.assertEqual(status, 0)
        with open(s.settings_path()) as f:
            self.assertIn("display_clks", f.read())

    def choose_file(self, s, a11y, load, path):
        s.click(*load.centre())
        s.wait_window("^Open$")
        time.sleep(0.3)  # the name field takes the focus as the dialog settles
        s.run(["xdotool", "type", "--clearmodifiers", "--delay", "20", path])
        s.run(["xdotool", "key", "--clearmodifiers", "Return"])

    def hold_lease(self, path):
        """A write lease on path: every other opening of the file waits until the lease is
        given up, or the system's lease-break time (45 s by default) has run out from the first
        opening. The kernel asks for the lease with SIGIO, which is ignored here."""
        signal.signal(signal.SIGIO, signal.SIG_IGN)
        fd = os.open(path, os.O_RDONLY)
        self.addCleanup(os.close, fd)
        fcntl.fcntl(fd, fcntl.F_SETLEASE, fcntl.F_WRLCK)
        return path

    @staticmethod
    def text_in(node, part):
        """The first name below node that holds part, or None."""
        return next((d.name for d in node.descendants() if part in d.name), None)

    def assertClocksTick(self, bar):
        """The bar's time texts, read twice over the accessibility bus, have moved on."""
        first = self.clock_texts(bar)
        self.assertTrue(first, "no clock text on the bar")
        xsession.poll("the clocks to tick", lambda: self.clock_texts(bar) != first or None,
                      timeout=5)

    @staticmethod
    def clock_texts(bar):
        return [d.name for d in bar.descendants() if TIME_TEXT.search(d.name)]


if __name__ == "__main__":
    e2e_case.main()

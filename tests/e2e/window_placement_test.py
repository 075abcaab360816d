"""Where the options dialog and the tool windows open, with the bar at several places of the
screen: clear of the bar (its clocks neither covered nor covering them when it stays on top),
not on one another, on the screen; a window the player moved reopens there, also after a
restart."""

import os

import atspi
import e2e_case
import reg_file
import xsession

SCREEN = (0, 0, 1280, 1024)
WITH_TOOLS = 63 | 1 << 7
# The bar's stored outer top-left corner, and whether it is in bar mode (frameless, on top).
BARS = [
    ("top left", 0, 0, 0),
    ("centre", 445, 494, 0),
    ("bottom edge", 445, 988, 0),
    ("bar mode on top", 150, 300, 1),
]
# The windows, in the order they are opened; each stays open while the next opens.
WINDOWS = [
    (None, "Options:"),
    ("AP Calculator", "Brindlewicks Ap-Calculator 1.2"),
    ("Cloaking Calculator", "Cloaking Calculator"),
    ("Overskill Calculator", "Overskilling Calculator"),
    ("Alliance Fund Parser", "Brindlewick Korvan Fund Analyzer 0.1.0"),
    ("Clock Sync", "QTX Sync"),
    # Opened by buttons: the options dialog's, then the About box's.
    ("About...", "About:"),
    ("Debug Window", "debug_window"),
]
PRESSED = {"About...", "Debug Window"}
MOVED_TO = (700, 40)
# The tool windows small enough to open wholly over the options dialog, with their settings.
INSIDE_OPTIONS = [("Cloaking Calculator", "Cloaking Calculator", "cloakcalc"),
                  ("Overskill Calculator", "Overskilling Calculator", "overskill"),
                  ("Clock Sync", "QTX Sync", "clocksync")]


def overlaps(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


class WindowPlacementTest(e2e_case.EndToEndCase):
    def test_windows_open_clear_of_the_bar(self):
        for name, left, top, state in BARS:
            with self.subTest(bar=name):
                s = self.session()
                try:
                    self.check_bar_at(s, left, top, state)
                finally:
                    s.close()

    def test_moved_window_reopens_where_it_was_left(self):
        s = self.session()
        self.write_settings(s, {})
        a11y = atspi.AccessibilityBus(s)
        proc = s.start_program()
        s.wait_window(e2e_case.TITLE)
        app = a11y.application("Dudiraridav")
        entry, title = WINDOWS[1]
        window = self.open(s, a11y, app, entry, title)
        s.run(["xdotool", "windowmove", "--sync", str(window), *map(str, MOVED_TO)])
        moved = self.outer(s, window)
        self.close(s, window, title)
        window = self.open(s, a11y, app, entry, title)
        self.assertEqual(self.outer(s, window)[:2], moved[:2], "reopened in the same run")
        self.assertExitsCleanly(s, proc)

        # Closed with the program: kept in the settings, and the next run opens it there.
        self.assertEqual(reg_file.read(s.settings_path())["windows"]["apcalc"],
                         f"{moved[0]},{moved[1]}")
        proc = s.start_program()
        s.wait_window(e2e_case.TITLE)
        app = a11y.application("Dudiraridav")
        window = self.open(s, a11y, app, entry, title)
        self.assertEqual(self.outer(s, window)[:2], moved[:2], "reopened after a restart")
        self.assertExitsCleanly(s, proc)

    def test_window_opened_wholly_over_another_is_drawn(self):
        s = self.session()
        self.write_settings(s, {"windows": {key: "240,260" for _, _, key in INSIDE_OPTIONS}})
        a11y = atspi.AccessibilityBus(s)
        proc = s.start_program()
        s.wait_window(e2e_case.TITLE)
        app = a11y.application("Dudiraridav")
        options = self.outer(s, self.open(s, a11y, app, *WINDOWS[0]))
        for entry, title, _ in INSIDE_OPTIONS:
            with self.subTest(window=title):
                window = self.open(s, a11y, app, entry, title)
                x, y, width, height = s.geometry(window)
                self.assertTrue(options[0] < x and x + width < options[0] + options[2]
                                and options[1] < y and y + height < options[1] + options[3],
                                f"{title} wholly over the options dialog {options}")

                def background():
                    pixels = list(s.screenshot().region(x, y, width, height))
                    return max(set(pixels), key=pixels.count)
                # Drawn, the window's own grey fills most of it; undrawn, it stays black.
                xsession.poll(f"{title} drawn", lambda: background() != (0, 0, 0))
                self.close(s, window, title)
        self.assertExitsCleanly(s, proc)

    def check_bar_at(self, s, left, top, state):
        self.write_settings(s, {"left": {"left": left}, "top": {"top": top},
                                "state": {"state": state}})
        a11y = atspi.AccessibilityBus(s)
        proc = s.start_program()
        s.wait_window(e2e_case.TITLE)
        bar = self.window_in_mode(s, bar_mode=bool(state))
        app = a11y.application("Dudiraridav")
        bar_rect = self.outer(s, bar)
        opened = []
        for entry, title in WINDOWS:
            window = self.open(s, a11y, app, entry, title)
            rect = self.outer(s, window)
            self.assertFalse(overlaps(rect, bar_rect), f"{title} {rect} over the bar {bar_rect}")
            self.assertTrue(overlaps(rect, SCREEN) and rect[0] >= 0 and rect[1] >= 0
                            and rect[0] + rect[2] <= SCREEN[2]
                            and rect[1] + rect[3] <= SCREEN[3], f"{title} {rect} on the screen")
            for other_title, other in opened:
                self.assertNotEqual(rect[:2], other[:2], f"{title} exactly on {other_title}")
            opened.append((title, rect))
        # The bar still stands where it was and still shows every clock.
        self.assertEqual(self.outer(s, bar), bar_rect)
        self.assertExitsCleanly(s, proc)

    # --- helpers ----------------------------------------------------------------------------

    @staticmethod
    def write_settings(s, settings):
        os.makedirs(os.path.dirname(s.settings_path()), exist_ok=True)
        with open(s.settings_path(), "w") as f:
            f.write(reg_file.render({"display_clks": {"display_clks": WITH_TOOLS}, **settings}))

    @staticmethod
    def outer(s, window):
        """The window with the frame the window manager drew, once it has settled."""
        def settled():
            extents = s.frame_extents(window)
            if extents is None:
                return None
            x, y, width, height = s.geometry(window)
            left, right, top, bottom = extents
            return (x - left, y - top, width + left + right, height + top + bottom)
        first = xsession.poll("the window's frame", settled)
        return xsession.poll("the window to settle", lambda: (
            now if (now := settled()) == first else None)) if first else first

    def open(self, s, a11y, app, entry, title):
        """Opens a window as a screen reader would: the gear, a button, or the Tools menu's
        entry."""
        a11y.drain()
        if entry is None:
            app.find("push button", "Options").do_action("Press")
        elif entry in PRESSED:
            app.find("push button", entry).do_action("Press")
        else:
            app.find("push button", "Tools menu").do_action("Press")
            menu = a11y.wait_shown("popup menu")
            next(i for i in menu.children() if i.name == entry).do_action("Press")
            s.run(["xdotool", "key", "Escape"])
        return s.wait_window("^" + title.replace(".", r"\.") + "$")

    @staticmethod
    def close(s, window, title):
        s.run(["xdotool", "windowactivate", "--sync", str(window)])
        s.run(["xdotool", "key", "alt+F4"])
        xsession.poll(f"{title} to close",
                      lambda: not s.find_windows("^" + title.replace(".", r"\.") + "$"))


if __name__ == "__main__":
    e2e_case.main()

"""The clocks come back to the same screen pixel after a restart, whatever happened to the bar
during the run: either mode, any number of switches, minimised and restored, hidden to the
tray and shown again, always on top. A switch into window mode near the top of the screen
keeps the caption on the screen, so the bar can always be dragged."""

import os
import time

import e2e_case
import reg_file
import xsession

RESTARTS = 3
# Inside the local-time label, the first clock on the bar; the minimise button is the first
# of the two control buttons, after the options button (display_clks 63 + 512).
CLOCK = (20, 7)
MINIMISE = (396, 7)
WITH_CONTROLS = 63 | 512
ON_TOP = 63 | 8192
ICON_SIZES = range(16, 65)

# name, stored settings, whether a tray runs, the steps of every run
PATHS = [
    ("window mode", {}, False, []),
    ("bar mode", {"state": {"state": 1}, "left": {"left": 300}, "top": {"top": 200}},
     False, []),
    ("one switch per run", {}, False, ["click"]),
    ("there and back", {}, False, ["click", "click"]),
    ("there and back from bar mode",
     {"state": {"state": 1}, "left": {"left": 300}, "top": {"top": 200}}, False,
     ["click", "click"]),
    ("three switches per run", {}, False, ["click", "click", "click"]),
    ("always on top", {"display_clks": {"display_clks": ON_TOP}}, False, ["click"]),
    ("always on top in bar mode",
     {"display_clks": {"display_clks": ON_TOP}, "state": {"state": 1}}, False, ["click"]),
    ("minimised and restored in tray mode without a tray",
     {"display_clks": {"display_clks": WITH_CONTROLS}, "TNA_icon": {"TNA_icon": 1}}, False,
     ["minimise", "restore", "click"]),
    ("hidden to the tray and shown again",
     {"display_clks": {"display_clks": WITH_CONTROLS}, "TNA_icon": {"TNA_icon": 1}}, True,
     ["minimise", "tray click", "click"]),
]


class BarPositionTest(e2e_case.EndToEndCase):
    def test_clocks_come_back_where_they_were(self):
        for name, settings, tray, steps in PATHS:
            with self.subTest(path=name):
                s = self.session()
                try:
                    self.check_path(s, settings, tray, steps)
                finally:
                    s.close()

    def test_caption_stays_on_screen_near_the_top(self):
        s = self.session()
        self.write_settings(s, {"state": {"state": 1}, "left": {"left": 300}, "top": {"top": 0}})
        proc = s.start_program()
        s.wait_window(e2e_case.TITLE)
        x, y = self.clocks(s)
        self.assertEqual((x, y), (300, 0))
        self.click(s, CLOCK)
        window = self.window_in_mode(s, bar_mode=False)
        left, _right, top, _bottom = self.settle_extents(s, window)
        # The frame's top edge on the screen, the clocks below it and still in their column.
        self.settle("the frame's top edge", lambda: s.geometry(window)[1] - top, 0)
        self.assertEqual(s.geometry(window)[0], x)
        moved = self.clocks(s)
        self.click(s, CLOCK)
        self.window_in_mode(s, bar_mode=True)
        self.assertEqual(self.clocks(s), moved, "back in bar mode the clocks stay put")
        self.assertExitsCleanly(s, proc)
        # ... and come back there after a restart.
        proc = s.start_program()
        s.wait_window(e2e_case.TITLE)
        self.assertEqual(self.clocks(s), moved)
        self.assertExitsCleanly(s, proc)

    # --- one path over several restarts -----------------------------------------------------

    def check_path(self, s, settings, tray, steps):
        if settings:
            self.write_settings(s, settings)
        tray_window = s.start_trayer() if tray else None
        where = None
        for run in range(RESTARTS):
            proc = s.start_program()
            s.wait_window(e2e_case.TITLE)
            if tray_window is not None:
                self.tray_icon(s, tray_window)
            start = self.clocks(s)
            if where is not None:
                self.assertEqual(start, where, f"clocks at the start of run {run + 1}")
            for step in steps:
                self.do_step(s, step, tray_window)
                if step != "minimise":
                    self.assertEqual(self.clocks(s), start,
                                     f"clocks after {step!r} in run {run + 1}")
            where = start
            self.assertExitsCleanly(s, proc)

    def do_step(self, s, step, tray_window):
        if step == "click":
            self.click(s, CLOCK)
        elif step == "minimise":
            self.click(s, MINIMISE)
            xsession.poll("the bar to leave the screen", lambda: not self.visible_bar(s))
        elif step == "restore":
            for w in s.find_all_windows(e2e_case.TITLE):
                s.run(["xdotool", "windowactivate", str(w)], check=False)
        elif step == "tray click":
            x, y, width, height = self.tray_icon(s, tray_window)
            s.click(x + width // 2, y + height // 2)
        else:
            raise ValueError(step)

    # --- helpers ----------------------------------------------------------------------------

    @staticmethod
    def write_settings(s, settings):
        os.makedirs(os.path.dirname(s.settings_path()), exist_ok=True)
        with open(s.settings_path(), "w") as f:
            f.write(reg_file.render(settings))

    @staticmethod
    def visible_bar(s):
        windows = s.find_windows(e2e_case.TITLE)
        return windows[0] if len(windows) == 1 else None

    def clocks(self, s):
        """The screen position of the bar's clocks once the bar has stopped moving."""
        last = None

        def steady():
            nonlocal last
            w = self.visible_bar(s)
            if w is None:
                return None
            try:
                here = s.geometry(w)[:2]
            except xsession.SessionError:
                return None  # re-created while we looked
            if here == last:
                return here
            last = here
            time.sleep(xsession.scaled(0.25))
            return None

        return xsession.poll("the bar to stand still", steady)

    def click(self, s, offset):
        x, y = self.clocks(s)
        s.click(x + offset[0], y + offset[1])

    def settle_extents(self, s, window):
        return xsession.poll("the frame", lambda: (s.frame_extents(window) or (0, 0, 0, 0))[2]
                             and s.frame_extents(window))

    @staticmethod
    def tray_icon(s, tray_window):
        def icon():
            # The icon's window and the tray's holder of it share one rectangle.
            try:
                rects = {s.geometry(w) for w, width, height in s.children(tray_window)
                         if width in ICON_SIZES and height in ICON_SIZES}
            except xsession.SessionError:
                return None
            return rects.pop() if len(rects) == 1 else None

        return xsession.poll("one icon in the tray", icon)


if __name__ == "__main__":
    e2e_case.main()

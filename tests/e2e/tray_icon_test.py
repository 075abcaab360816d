"""With the tray icon on and an XEmbed tray present, one icon embeds in the tray and takes the
colour of the nearest displayed countdown's band."""

import colorsys
import os

import e2e_case
import reg_file
import xsession

# With TZ=UTC and no correction the building tick falls at 01:25; the default panels show no
# other alert-bearing countdown within half an hour of these times.
CASES = [
    ("2026-12-12 01:00:00", "green"),  # 25 min left
    ("2026-12-12 01:10:00", "olive"),  # 15 min left
    ("2026-12-12 01:20:00", "red"),  # 5 min left
]
HUES = {"green": (90, 150), "olive": (40, 75), "red": (-15, 15)}
# Share of the icon's area the expected colour must cover.
MIN_SHARE = 0.2
ICON_SIZES = range(16, 65)


def hue_class(rgb):
    h, s, v = colorsys.rgb_to_hsv(*(c / 255 for c in rgb))
    if s < 0.4 or v < 0.2:
        return None
    degrees = h * 360
    if degrees > 180:
        degrees -= 360
    for name, (low, high) in HUES.items():
        if low <= degrees <= high:
            return name
    return None


def colour_shares(image, rect):
    x, y, width, height = rect
    counts = dict.fromkeys(HUES, 0)
    for rgb in image.region(x, y, width, height):
        name = hue_class(rgb)
        if name:
            counts[name] += 1
    return {name: n / (width * height) for name, n in counts.items()}


def dominant(shares):
    name = max(shares, key=shares.get)
    return name if shares[name] >= MIN_SHARE else None


class TrayIconTest(e2e_case.EndToEndCase):
    def test_icon_colour_follows_the_nearest_countdown(self):
        for fake_time, colour in CASES:
            with self.subTest(time=fake_time, colour=colour):
                self.check_icon(fake_time, colour)

    def check_icon(self, fake_time, colour):
        # One desktop per case, ended before the next begins.
        s = self.session()
        try:
            self.check_icon_in(s, fake_time, colour)
        finally:
            s.close()

    def test_tray_started_after_the_program_gets_the_icon(self):
        s = self.session()
        self.write_tray_setting(s)
        proc = s.start_program(CASES[0][0])
        s.wait_window(e2e_case.TITLE)
        # The panel comes up later, as in a session that starts everything at once.
        tray = s.start_trayer()
        # Two one-second cycles, and the time the tray takes to embed it.
        rects = xsession.poll("the icon in the late tray", lambda: self.icons(s, tray),
                              timeout=3.0)
        self.assertEqual(len(rects), 1, f"icon windows in the tray: {rects}")
        self.assertExitsCleanly(s, proc)

    @staticmethod
    def write_tray_setting(s):
        os.makedirs(os.path.dirname(s.settings_path()))
        with open(s.settings_path(), "w") as f:
            f.write(reg_file.render({"TNA_icon": {"TNA_icon": 1}}))

    @staticmethod
    def icons(s, tray):
        try:
            rects = {s.geometry(w) for w, width, height in s.children(tray)
                     if width in ICON_SIZES and height in ICON_SIZES}
        except xsession.SessionError:
            return None  # a window went away while we looked; look again
        return rects or None

    def check_icon_in(self, s, fake_time, colour):
        tray = s.start_trayer()
        self.write_tray_setting(s)
        proc = s.start_program(fake_time)
        s.wait_window(e2e_case.TITLE)

        def icons():
            return self.icons(s, tray)

        rects = xsession.poll("an icon embedded in the tray", icons)
        self.assertEqual(len(rects), 1, f"icon windows in the tray: {rects}")

        def icon_colour():
            # Looked up again each time: the tray may lay its icons out anew.
            rect = next(iter(icons() or [None]))
            if rect is None:
                return None
            return dominant(colour_shares(s.screenshot(), rect))

        # The icon of the start gives way to the band's colour at the first one-second cycle.
        self.settle("the icon's colour", icon_colour, colour)
        self.assertExitsCleanly(s, proc)


if __name__ == "__main__":
    e2e_case.main()

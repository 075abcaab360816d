"""The bar comes up in window mode at its designed place and size, a click on a clock turns it
into a frameless bar with the clocks where they were and back, and SIGTERM ends it cleanly."""

import e2e_case

DESIGNED_FRAME_POSITION = (208, 117)
DEFAULT_CLIENT_SIZE = (390, 15)
# Inside the local-time label, the first clock on the bar.
CLOCK_OFFSET = (20, 7)


class BarModeTest(e2e_case.EndToEndCase):
    def test_click_toggles_bar_mode_in_place_and_sigterm_ends(self):
        s = self.session()
        proc = s.start_program()
        s.wait_window(e2e_case.TITLE)
        window = self.window_in_mode(s, bar_mode=False)

        x, y, width, height = s.geometry(window)
        self.assertEqual((width, height), DEFAULT_CLIENT_SIZE)
        extents = s.frame_extents(window)
        left, _right, top, _bottom = extents
        self.assertEqual((x - left, y - top), DESIGNED_FRAME_POSITION, "frame position")

        clock = (x + CLOCK_OFFSET[0], y + CLOCK_OFFSET[1])
        s.click(*clock)
        bar = self.window_in_mode(s, bar_mode=True)
        self.assertEqual(s.frame_extents(bar), (0, 0, 0, 0))
        self.settle("bar position and size", lambda: s.geometry(bar), (x, y, width, height))

        s.click(*clock)
        window = self.window_in_mode(s, bar_mode=False)
        self.assertEqual(s.frame_extents(window), extents)
        self.settle("window position and size after the second click", lambda: s.geometry(window),
                    (x, y, width, height))

        self.assertExitsCleanly(s, proc)


if __name__ == "__main__":
    e2e_case.main()

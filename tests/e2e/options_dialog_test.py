"""The gear opens the options dialog beside the running bar, clear of its clocks; Apply changes
the bar at once, and closing the bar stores the changed setting."""

import e2e_case
import reg_file

OPTIONS_TITLE = r"^Options:$"
DEFAULT_CLIENT_SIZE = (390, 15)
# The default bar with the monster countdown added (its panel and one pixel of spacing).
WITH_MONSTERS_CLIENT_SIZE = (449, 15)
# The designed place (205, 103) would cover the bar at its designed place: the dialog opens
# below the bar instead, 4 pixels under its frame.
GAP_BELOW_BAR = 4
# Within the dialog's client area: the "Show Monsters" box (its group box at 8, 49, the box at
# 104, 64, then into its indicator) and the middle of "Apply".
SHOW_MONSTERS = (8 + 104 + 7, 49 + 64 + 8)
APPLY = (196 + 36, 416 + 12)


class OptionsDialogTest(e2e_case.EndToEndCase):
    def test_gear_apply_and_close_store_the_change(self):
        s = self.session()
        proc = s.start_program()
        s.wait_window(e2e_case.TITLE)
        bar = self.window_in_mode(s, bar_mode=False)
        x, y, width, height = s.geometry(bar)
        self.assertEqual((width, height), DEFAULT_CLIENT_SIZE)
        self.assertEqual(s.find_windows(OPTIONS_TITLE), [])

        # The gear is the last control of the bar, 2 pixels from its right edge.
        s.click(x + width - 9, y + height // 2)
        dialog = s.wait_window(OPTIONS_TITLE)
        dx, dy, dwidth, dheight = s.geometry(dialog)
        self.assertEqual((dwidth, dheight), (344, 457))
        left, _right, top, _bottom = s.frame_extents(dialog)
        bar_left, _r, bar_top, bar_bottom = s.frame_extents(bar)
        self.assertEqual((dx - left, dy - top),
                         (x - bar_left, y + height + bar_bottom + GAP_BELOW_BAR))

        s.click(dx + SHOW_MONSTERS[0], dy + SHOW_MONSTERS[1])
        s.click(dx + APPLY[0], dy + APPLY[1])
        self.settle("bar size after Apply", lambda: s.geometry(bar)[2:],
                    WITH_MONSTERS_CLIENT_SIZE)
        self.assertEqual(s.find_windows(OPTIONS_TITLE), [dialog], "the dialog stays open")

        self.assertExitsCleanly(s, proc)
        stored = reg_file.read(s.settings_path())
        self.assertEqual(stored["display_clks"], {"display_clks": 63 + 4096})


if __name__ == "__main__":
    e2e_case.main()

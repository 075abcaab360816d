"""The bar on a Wayland desktop (sway headless): which platform it runs on, that a session
that cannot tell the bar's position keeps the stored one, that the alert pop-up leaves the
keyboard where it was, and that a second start brings the bar forward with the token the
desktop launched it with."""

import os
import re
import subprocess
import time

import e2e_case
import swaysession
import xsession
from xsession import poll

BAR = "Korvan Clock - Dudiraridav 1.5.8"
# 20 s before an Exotic Matter tick: the first cycle raises the last band's pop-up.
BEFORE_TICK = "2026-12-12 12:30:40"

# Every group as the program writes it: left 100, top 50, every pop-up band, the pop-up for a
# minute, so that a save changes nothing unless it moves the bar.
SETTINGS = """REGEDIT4

[HKEY_CURRENT_USER\\SOFTWARE\\Brindlewick\\dudiraridav\\left]
"left"=dword:00000064

[HKEY_CURRENT_USER\\SOFTWARE\\Brindlewick\\dudiraridav\\top]
"top"=dword:00000032

[HKEY_CURRENT_USER\\SOFTWARE\\Brindlewick\\dudiraridav\\popuplevel]
"popuplevel"=dword:00000004
"popup_delay"=dword:00000078
"popups_what"=dword:0000ffff

[HKEY_CURRENT_USER\\SOFTWARE\\Brindlewick\\dudiraridav\\display_clks]
"display_clks"=dword:0000003f

[HKEY_CURRENT_USER\\SOFTWARE\\Brindlewick\\dudiraridav\\state]
"state"=dword:{state:08x}

[HKEY_CURRENT_USER\\SOFTWARE\\Brindlewick\\dudiraridav\\dstoffset]
"dstoffset"="00:00:00"

[HKEY_CURRENT_USER\\SOFTWARE\\Brindlewick\\dudiraridav\\negoff]
"negoff"=dword:00000000

[HKEY_CURRENT_USER\\SOFTWARE\\Brindlewick\\dudiraridav\\colors]
"green"=dword:00008000
"yellow"=dword:00008080
"red"=dword:000000ff
"bg"=dword:ff00000f
"black"=dword:ff000008

[HKEY_CURRENT_USER\\SOFTWARE\\Brindlewick\\dudiraridav\\alpha]
"Popup_alpha_en"=dword:00000000
"Popup_alpha_val"=dword:000000ff
"clock_alpha_en"=dword:00000000
"clock_alpha_val"=dword:000000ff

[HKEY_CURRENT_USER\\SOFTWARE\\Brindlewick\\dudiraridav\\TNA_icon]
"TNA_icon"=dword:00000000

[HKEY_CURRENT_USER\\SOFTWARE\\Brindlewick\\dudiraridav\\sound]
"play_sound"=dword:00000000

[HKEY_CURRENT_USER\\SOFTWARE\\Brindlewick\\dudiraridav\\debug]
"debg_mode"=dword:00000000

[HKEY_CURRENT_USER\\SOFTWARE\\Brindlewick\\dudiraridav\\popup_display]
"popup_display"=dword:00000000

[HKEY_CURRENT_USER\\SOFTWARE\\Brindlewick\\dudiraridav\\correction]
"folded_offset"=dword:00000000

[HKEY_CURRENT_USER\\SOFTWARE\\Brindlewick\\dudiraridav\\windows]
"options"=""
"apcalc"=""
"fundparser"=""
"cloakcalc"=""
"overskill"=""
"clocksync"=""

"""


def settings(state=0):
    return SETTINGS.replace("{state:08x}", f"{state:08x}")


class WaylandDesktopTest(e2e_case.EndToEndCase):
    def sway(self, xwayland, config=""):
        s = swaysession.SwaySession(e2e_case.PROGRAM, xwayland, config)
        s.__enter__()
        self.addCleanup(s.close)
        self.addCleanup(self._show_program_output, s)
        return s

    def bar_window(self, sway):
        return poll("the bar on sway",
                    lambda: next((w for w in sway.windows() if w["name"] == BAR), None))

    def test_native_wayland_keeps_the_saved_position_and_the_focus(self):
        sway = self.sway(xwayland=False)
        sway.write_settings(settings())
        with open(sway.settings_path(), "rb") as f:
            before = f.read()
        # Qt tells in its protocol trace which surface the pop-up became.
        proc = sway.start_program(fake_time=BEFORE_TICK, extra_env={"WAYLAND_DEBUG": "client"})
        bar = self.bar_window(sway)
        self.assertEqual(bar["shell"], "xdg_shell")
        self.assertTrue(bar["focused"])
        poll("the pop-up as a pop-up surface of the bar",
             lambda: re.search(r"xdg_surface@\d+\.get_popup\(", sway.program_log()))
        # A surface that is not a window of its own: the bar keeps the keyboard.
        windows = sway.windows()
        self.assertEqual([w["name"] for w in windows], [BAR])
        self.assertTrue(windows[0]["focused"])

        self.assertEqual(sway.stop_program(proc), 0)
        with open(sway.settings_path(), "rb") as f:
            self.assertEqual(f.read(), before, "the settings file after a Wayland session")

    def test_second_start_brings_the_bar_forward_with_its_activation_token(self):
        # Sway gives the focus to a window activated with a token it handed out (its default
        # only marks the window urgent); a window that asks without one is not activated.
        sway = self.sway(xwayland=False, config="focus_on_window_activation focus\n")
        sway.write_settings(settings())
        proc = sway.start_program()
        self.bar_window(sway)
        # Another window the player works in, on top and with the keyboard.
        other = sway._spawn(sway._as_user([os.environ["DUDI_WINDOW_GALLERY"], "about"]))
        self.addCleanup(other.kill)
        poll("the other window focused", lambda: [w["name"] for w in sway.windows()
                                                  if w["focused"]] == ["About:"])
        cases = [("a start without a token leaves the focus", None, "About:"),
                 ("a start with its launch token brings the bar forward", True, BAR)]
        for what, with_token, focused in cases:
            with self.subTest(what):
                env = dict(sway.env)
                if with_token:
                    env["XDG_ACTIVATION_TOKEN"] = sway.activation_token()
                second = subprocess.run(sway._as_user([e2e_case.PROGRAM]), env=env,
                                        capture_output=True, text=True, timeout=30)
                self.assertEqual(second.returncode, 0, second.stderr)
                # The bar has answered the request; it acts on it at once.
                poll("the focus on " + focused,
                     lambda: [w["name"] for w in sway.windows() if w["focused"]] == [focused])
                time.sleep(xsession.scaled(1.0))
                self.assertEqual([w["name"] for w in sway.windows() if w["focused"]], [focused])
        self.assertEqual(sway.stop_program(proc), 0)

    def test_with_xwayland_the_bar_runs_on_x11_and_the_pop_up_leaves_the_focus(self):
        sway = self.sway(xwayland=True)
        self.assertTrue(sway.display, "sway started no Xwayland")
        sway.write_settings(settings())
        proc = sway.start_program(fake_time=BEFORE_TICK)
        bar = self.bar_window(sway)
        self.assertEqual(bar["shell"], "xwayland")
        self.assertTrue(bar["focused"])

        def popup_viewable():
            ids = sway.run_as_user(["xdotool", "search", "--onlyvisible", "--name",
                                    "^Form3_popup$"], check=False).split()
            return ids[0] if ids else None

        poll("the pop-up on X11", popup_viewable)
        focused = [w["name"] for w in sway.windows() if w["focused"]]
        self.assertEqual(focused, [BAR])
        self.assertEqual(sway.stop_program(proc), 0)

    def test_with_an_x_server_the_bar_stands_at_its_saved_place(self):
        # A desktop with both: an X server (Xvfb and openbox, which honours placement) and a
        # Wayland compositor the bar could also have taken.
        sway = self.sway(xwayland=False)
        cases = [("nothing chosen", None, "x11"),
                 ("the user's Wayland", "wayland", "wayland"),
                 ("the user's X11", "xcb", "x11")]
        for what, chosen, expected in cases:
            with self.subTest(what):
                x = self.session()
                os.makedirs(os.path.dirname(x.settings_path()), exist_ok=True)
                with open(x.settings_path(), "w", newline="\r\n") as f:
                    f.write(settings(state=1).replace('"popuplevel"=dword:00000004',
                                                      '"popuplevel"=dword:00000000'))
                x.env["WAYLAND_DISPLAY"] = os.path.join(sway.runtime, sway.wayland_display)
                if chosen:
                    x.env["QT_QPA_PLATFORM"] = chosen
                proc = x.start_program()
                if expected == "x11":
                    window = x.wait_window("^" + re.escape(BAR) + "$")
                    poll("the bar at its saved place",
                         lambda: x.geometry(window)[:2] == (100, 50))
                else:
                    self.bar_window(sway)
                    self.assertEqual(x.find_windows("^" + re.escape(BAR) + "$"), [])
                self.assertEqual(x.stop_program(proc), 0)
                x.close()


if __name__ == "__main__":
    e2e_case.main()

"""A player without a mouse: every step from the keyboard alone (xdotool key events, no pointer
event at all), checked through the accessibility tree. From the bar the options dialog, a new
green through the colour chooser and Apply; the AP calculator from the bar's menu, a value typed
and its result read; the bar switched into bar mode and closed; the settings file then holds the
new colour and the mode."""

import re

import atspi
import e2e_case
import reg_file
import xsession

# TZ=UTC: 12:03:00 at start, the next AP tick at 12:06:00.
START = "2026-12-12 12:03:00"
# The new green as the colour chooser takes it, and as the settings store it (blue, green, red).
NEW_GREEN = "#123456"
STORED_GREEN = 0x00563412
AP_RESULT = re.compile(r"^2ticks, 00:0[5-9]:\d\d \(12:12:00\)$")
FOCUS = 12


class KeyboardTripTest(e2e_case.EndToEndCase):
    def test_bar_options_colour_calculator_mode_and_close_by_keyboard(self):
        s = self.session()
        self.s = s
        self.a11y = atspi.AccessibilityBus(
            s, events=("object:state-changed:showing", "object:state-changed:focused"))
        proc = s.start_program(fake_time=START)
        s.wait_window(e2e_case.TITLE)
        app = self.a11y.application("Dudiraridav")
        self.app = app

        # The bar: Tab reaches the gear (the default bar shows no other button), Enter opens
        # the options dialog.
        self.tab_to("Options")
        self.key("Return")
        dialog = xsession.poll("the options dialog", lambda: app.child_named("Options:"))
        self.assertEqual(dialog.role, "dialog")

        # The green panel: Enter opens the colour chooser; its HTML field takes the colour.
        self.tab_to("Green")
        self.a11y.drain()
        self.key("Return")
        chooser = xsession.poll("the colour chooser",
                                lambda: app.child_named("Select Color"))
        self.tab_to("HTML:", limit=30)
        self.key("ctrl+a")
        self.type(NEW_GREEN)
        self.key("Return")
        xsession.poll("the colour chooser to close", lambda: app.child_named("Select Color") is None)
        self.tab_to("Apply")
        self.key("space")
        self.tab_to("Close")
        self.key("Return")
        xsession.poll("the options dialog to close", lambda: not s.find_windows("^Options:$"))

        # Back on the bar: its menu (Shift+F10), Tools, AP Calculator.
        self.focus_bar()
        self.open_bar_menu_entry("Tools", submenu_entry="AP Calculator")
        calculator = xsession.poll("the AP calculator",
                                   lambda: app.child_named("Brindlewicks Ap-Calculator 1.2"))
        edit = self.tab_to("desired AP")
        self.key("ctrl+a")
        self.type("25")
        self.settle("the desired AP", edit.text, "25")
        result = xsession.poll("the AP result", lambda: next(
            (n.name for n in calculator.descendants() if AP_RESULT.match(n.name)), None))
        self.assertRegex(result, AP_RESULT)
        self.key("alt+F4")
        xsession.poll("the calculator to close", lambda: not s.find_windows("Ap-Calculator"))

        # The mode switch and the close, from the bar's menu.
        self.focus_bar()
        self.open_bar_menu_entry("Switch to bar mode")
        self.window_in_mode(s, bar_mode=True)
        self.focus_bar()
        self.open_bar_menu_entry("Close")
        self.assertEqual(proc.wait(timeout=xsession.scaled(10)), 0)

        stored = reg_file.read(s.settings_path())
        self.assertEqual(stored["colors"]["green"], STORED_GREEN)
        self.assertEqual(stored["state"]["state"], 1)

    # --- keyboard helpers -----------------------------------------------------------------

    def key(self, *keys):
        self.s.run(["xdotool", "key", "--delay", "60", *keys])

    def type(self, text):
        self.s.run(["xdotool", "type", "--delay", "60", text])

    def focused(self):
        """The control that took the focus; when the focus stayed where it was (a window with
        one control), the control that has it."""
        try:
            return self.a11y.wait_focused(timeout=1)
        except xsession.SessionError:
            for window in self.app.children():
                for node in window.descendants():
                    if FOCUS in node.states():
                        return node
            raise

    def tab_to(self, name, limit=60):
        """Presses Tab until the control of that name has the focus; returns it."""
        seen = []
        for _ in range(limit):
            self.a11y.drain()
            self.key("Tab")
            node = self.focused()
            now = node.name
            if now == name:
                return node
            seen.append(now)
        self.fail(f"Tab never reached {name!r}; it visited {seen}")

    def focus_bar(self):
        """The bar takes the focus back when the window above it closes; it is then active."""
        bar = xsession.poll("the bar", lambda: self.app.child_named(
            "Korvan Clock - Dudiraridav 1.5.8"))
        xsession.poll("the bar to be active", lambda: 1 in bar.states() or
                      any(FOCUS in n.states() for n in bar.children()
                          if n.role == "push button"))
        return bar

    def open_bar_menu_entry(self, entry, submenu_entry=None):
        """Shift+F10 opens the bar's menu; Down moves to the entry, Return or Right takes it."""
        self.a11y.drain()
        self.key("shift+F10")
        menu = self.a11y.wait_shown("popup menu")
        self.choose(menu, entry, first_active=False)
        if submenu_entry is None:
            self.key("Return")
            return
        self.a11y.drain()
        self.key("Right")
        submenu = self.a11y.wait_shown("popup menu")
        self.choose(submenu, submenu_entry, first_active=True)
        self.key("Return")

    def choose(self, menu, name, first_active):
        items = [item.name for item in menu.children() if item.role == "menu item"]
        self.assertIn(name, items)
        # A menu opened by the keyboard has no entry chosen yet; a submenu opened with Right
        # starts on its first entry.
        presses = items.index(name) + (0 if first_active else 1)
        if presses:
            self.key(*["Down"] * presses)


if __name__ == "__main__":
    e2e_case.main()

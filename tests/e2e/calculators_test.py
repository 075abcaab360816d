"""The three calculators open from the bar's Tools menu, chosen by their captions, and answer
what is typed into them; a screen reader hears each edit by its caption."""

import os
import re

import atspi
import e2e_case
import reg_file
import xsession

# The bar with its default panels and the Tools button (bit 7 of display_clks).
DISPLAY_WITH_TOOLS = 63 | 1 << 7
# TZ=UTC: the local time is 12:03:00 at start, so the next AP tick is at 12:06:00.
START = "2026-12-12 12:03:00"

CALCULATORS = [
    {
        "entry": "AP Calculator",
        "title": "Brindlewicks Ap-Calculator 1.2",
        "edits": {"current ap": "0", "desired AP": "5000"},
        "type_into": "desired AP",
        "typed": "25",
        # Two ticks: the one at 12:06 and the next at 12:12; the wait depends on the second
        # the text arrived.
        "result": re.compile(r"^2ticks, 00:0[6-9]:\d\d \(12:12:00\)$"),
    },
    {
        "entry": "Cloaking Calculator",
        "title": "Cloaking Calculator",
        "edits": {"Size": "33", "Skill": "10"},
        "type_into": "Skill",
        "typed": "50",
        # Energy with size 33 and skill 50: detection 6.6 of 100.
        "result": re.compile(r"^93\.40%$"),
    },
    {
        "entry": "Overskill Calculator",
        "title": "Overskilling Calculator",
        "edits": {"XP:": "0"},
        "type_into": "XP:",
        "typed": "50",
        "result": re.compile(r"^32\.0066$"),
    },
]


class CalculatorsTest(e2e_case.EndToEndCase):
    def test_tools_menu_opens_each_calculator_and_typing_updates_it(self):
        s = self.session()
        os.makedirs(os.path.dirname(s.settings_path()))
        with open(s.settings_path(), "w") as f:
            f.write(reg_file.render({"display_clks": {"display_clks": DISPLAY_WITH_TOOLS}}))
        a11y = atspi.AccessibilityBus(s)
        proc = s.start_program(fake_time=START)
        s.wait_window(e2e_case.TITLE)
        app = a11y.application("Dudiraridav")
        tools = xsession.poll("the Tools button on the bar",
                              lambda: app.find("push button", "Tools menu"))

        for calc in CALCULATORS:
            with self.subTest(calculator=calc["entry"]):
                self.open_from_tools_menu(s, a11y, tools, calc)
                window = xsession.poll(f"{calc['title']} on the accessibility bus",
                                       lambda: app.child_named(calc["title"]))
                self.check_edits_named_by_captions(window, calc["edits"])
                self.assertIsNot(self.find_result(window, calc["result"]), True,
                                 "the result is there before anything was typed")
                edit = window.find("text", calc["type_into"])
                self.type_into(s, edit, calc["typed"])
                self.settle(f"the text of {calc['type_into']!r}", edit.text, calc["typed"])
                self.settle(f"a result for {calc['typed']!r} among the window's texts",
                            lambda: self.find_result(window, calc["result"]), True)

        self.assertExitsCleanly(s, proc)

    def open_from_tools_menu(self, s, a11y, tools, calc):
        a11y.drain()
        s.click(*tools.centre())
        menu = a11y.wait_shown("popup menu")
        entry = next((item for item in menu.children() if item.name == calc["entry"]), None)
        self.assertIsNotNone(entry, f"{calc['entry']!r} in the Tools menu")
        s.click(*entry.centre())
        s.wait_window("^" + re.escape(calc["title"]) + "$")

    def check_edits_named_by_captions(self, window, edits):
        for caption, text in edits.items():
            edit = window.find("text", caption)
            self.assertIsNotNone(edit, f"an edit a screen reader calls {caption!r}")
            self.assertEqual(edit.text(), text, f"the text of {caption!r}")

    @staticmethod
    def type_into(s, edit, text):
        s.click(*edit.centre())
        s.run(["xdotool", "key", "--clearmodifiers", "ctrl+a"])
        s.run(["xdotool", "type", "--delay", "50", text])

    @staticmethod
    def find_result(window, pattern):
        """True when one of the window's texts matches; else all of them, to show on failure."""
        names = [node.name for node in window.descendants()]
        return any(pattern.match(name) for name in names) or names


if __name__ == "__main__":
    e2e_case.main()

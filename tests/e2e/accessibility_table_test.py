"""What a screen reader finds in every window of the program, read over AT-SPI: the role, name
and focusability of each control. The bar and the options dialog are checked against tables;
in every window each control that takes the focus has a name of its own."""

import os
import re

import atspi
import e2e_case
import reg_file
import xsession

FOCUSABLE = 11
# Every panel and button of the bar shown: tools, news, control fields, alliances, monsters.
DISPLAY_EVERYTHING = 63 | 1 << 7 | 1 << 8 | 1 << 9 | 1 << 11 | 1 << 12
START = "2026-12-12 12:03:00"
BAR_TITLE = "Korvan Clock - Dudiraridav 1.5.8"
CLOCK = r"\d\d:\d\d:\d\d"

# (role, name pattern, focusable) in the order the tree holds them.
BAR = [
    ("label", rf"Local time {CLOCK}", False),
    ("label", rf"GMT time {CLOCK}", False),
    ("label", rf"AP tick in {CLOCK}", False),
    ("label", rf"Building tick in {CLOCK}", False),
    ("label", rf"Planet tick in {CLOCK}", False),
    ("label", rf"Starbase tick in {CLOCK}", False),
    ("label", rf"E-matter regeneration in {CLOCK}", False),
    ("label", rf"Monsters attack in {CLOCK}", False),
    ("push button", "Tools menu", True),
    ("push button", "News menu", True),
    ("push button", "Alliances menu", True),
    ("push button", "Options", True),
    ("push button", "Minimise", True),
    ("push button", "Close", True),
]

# The options dialog's controls that the keyboard and screen readers could not use before.
OPTIONS = [
    ("slider", "Popup level", True),
    ("slider", "Popup delay", True),
    ("slider", "Popup transparency", True),
    ("push button", "Green", True),
    ("push button", "Yellow", True),
    ("push button", "Red", True),
    ("push button", "Black", True),
    ("push button", "BG", True),
    ("label", "not checked", False),
    ("link", "dudiraridav Manual by the Dudiraridav team", True),
]
# Each track bar is labelled by the label that shows its value.
VALUE_LABELS = {"Popup level": r"\d - .+", "Popup delay": r"Popup Delay: \d+ms",
                "Popup transparency": r"\d+"}
LABELLED_BY = 2

# Menu entry, window title, role, and the roles whose names the window's own tests check.
TOOLS = [
    ("AP Calculator", "Brindlewicks Ap-Calculator 1.2", "frame", set()),
    # The fund table is named by its column captions, checked with the table itself.
    ("Alliance Fund Parser", "Brindlewick Korvan Fund Analyzer 0.1.0", "frame", {"table"}),
    ("Cloaking Calculator", "Cloaking Calculator", "frame", set()),
    ("Overskill Calculator", "Overskilling Calculator", "frame", set()),
    ("Clock Sync", "QTX Sync", "dialog", set()),
]
INTERACTIVE = {"push button", "check box", "text", "slider", "link", "spin button",
               "combo box", "table", "list", "radio button", "page tab", "tree", "label"}


def rows(window):
    """(role, name, focusable) of every control in the window, in tree order."""
    out = []
    for node in window.descendants():
        if node.role in INTERACTIVE:
            out.append((node.role, node.name, FOCUSABLE in node.states(), node))
    return out


class AccessibilityTableTest(e2e_case.EndToEndCase):
    def test_every_window_as_a_screen_reader_reads_it(self):
        s = self.session()
        os.makedirs(os.path.dirname(s.settings_path()))
        with open(s.settings_path(), "w") as f:
            f.write(reg_file.render({"display_clks": {"display_clks": DISPLAY_EVERYTHING}}))
        a11y = atspi.AccessibilityBus(s)
        proc = s.start_program(fake_time=START)
        s.wait_window(e2e_case.TITLE)
        app = a11y.application("Dudiraridav")

        bar = xsession.poll("the bar", lambda: app.child_named(BAR_TITLE))
        self.assertEqual(bar.role, "frame")
        self.check_table("the bar", rows(bar), BAR)
        self.check_distinct("the bar", rows(bar))

        a11y.drain()
        app.find("push button", "Options").do_action("Press")
        options = xsession.poll("the options dialog", lambda: app.child_named("Options:"))
        self.assertEqual(options.role, "dialog")
        options_rows = rows(options)
        self.check_table("the options dialog", [r for r in options_rows if r[1] in
                                                 {n for _, n, _ in OPTIONS}], OPTIONS)
        self.check_distinct("the options dialog", options_rows)
        for role, name, _focusable, node in options_rows:
            if role == "slider":
                labels = [atspi.Node(a11y, app.owner, path).name
                          for kind, path in node.relations() if kind == LABELLED_BY]
                self.assertTrue(any(re.fullmatch(VALUE_LABELS[name], text) for text in labels),
                                f"{name!r} is labelled by its value label; labels: {labels}")

        for entry, title, role, named_elsewhere in TOOLS:
            with self.subTest(window=entry):
                a11y.drain()
                tools = app.find("push button", "Tools menu")
                tools.do_action("Press")
                menu = a11y.wait_shown("popup menu")
                item = next(i for i in menu.children() if i.name == entry)
                item.do_action("Press")
                # A screen reader's press triggers the entry and leaves the menu open.
                s.run(["xdotool", "key", "Escape"])
                window = xsession.poll(f"the window {title!r}", lambda: app.child_named(title))
                self.assertEqual(window.role, role)
                table = [row for row in rows(window) if row[0] not in named_elsewhere]
                self.assertTrue(any(focusable for _, _, focusable, _ in table),
                                f"{entry}: nothing takes the focus")
                self.check_distinct(entry, table)

        self.assertExitsCleanly(s, proc)

    def check_table(self, where, found, expected):
        got = [(role, name, focusable) for role, name, focusable, _ in found]
        self.assertEqual(len(got), len(expected), f"{where}: {got}")
        for (role, name, focusable), (want_role, pattern, want_focusable) in zip(got, expected):
            self.assertEqual(role, want_role, f"{where}: {name!r}")
            self.assertRegex(name, "^" + pattern + "$", f"{where}: the {role}")
            self.assertEqual(focusable, want_focusable, f"{where}: {name!r} focusable")

    def check_distinct(self, where, found):
        names = [name for _role, name, focusable, _ in found if focusable]
        self.assertNotIn("", names, f"{where}: a control that takes the focus has no name")
        duplicates = sorted({n for n in names if names.count(n) > 1})
        self.assertEqual(duplicates, [], f"{where}: names given to more than one control")


if __name__ == "__main__":
    e2e_case.main()

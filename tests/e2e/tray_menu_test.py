"""The tray icon's menu (Show bar, Options…, Quit) in both kinds of tray: an XEmbed tray
(trayer), driven with the mouse and keyboard, and a StatusNotifier tray (a watcher on the
session bus, as KDE's and GNOME's panels run), driven over D-Bus as a panel does."""

import os
import re
import subprocess
import threading

import e2e_case
import reg_file
import xsession
from xsession import poll

WATCHER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sni_watcher.py")
ITEM = "org.kde.StatusNotifierItem"


def tray_settings(s):
    os.makedirs(os.path.dirname(s.settings_path()))
    with open(s.settings_path(), "w") as f:
        f.write(reg_file.render({"TNA_icon": {"TNA_icon": 1}}))


class TrayMenuTest(e2e_case.EndToEndCase):
    def test_xembed_tray_menu(self):
        s = self.session()
        tray = s.start_trayer()
        tray_settings(s)
        proc = s.start_program()
        bar = s.wait_window(e2e_case.TITLE)

        def icon():
            try:
                found = [w for w, width, height in s.children(tray)
                         if 16 <= width <= 64 and 16 <= height <= 64]
            except xsession.SessionError:
                return None
            return found[0] if found else None

        poll("the icon in the tray", icon)

        def menu():
            # Qt's pop-up menu: a window named only after the program, wider than the icon.
            out = s.run(["xdotool", "search", "--onlyvisible", "--class", "dudiraridav"],
                        check=False)
            try:
                return [w for w in map(int, out.split()) if s.geometry(w)[2] > 64 and s.run(
                    ["xdotool", "getwindowname", str(w)], check=False).strip() == "Dudiraridav"]
            except xsession.SessionError:
                return None  # a window went away while we looked

        def open_menu():
            # The tray lays the icon out after it embeds: look where it is now, and click
            # until the menu opens.
            x, y, width, height = s.geometry(icon())
            s.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2), "click",
                   "3"])
            try:
                return poll("the icon's menu", menu, timeout=2.0)
            except xsession.SessionError:
                return None

        def choose(keys):
            poll("the icon's menu after a right click", open_menu)
            s.run(["xdotool", "key", "--delay", "100", *keys])
            poll("the menu closed", lambda: not menu())

        choose(["Down", "Down", "Return"])
        options = s.wait_window("^Options:$")
        active = lambda: int(s.run(["xdotool", "getactivewindow"], check=False) or 0)
        poll("the options in front", lambda: active() == options)
        # The first entry brings the bar forward.
        choose(["Down", "Return"])
        poll("the bar in front", lambda: active() == bar)
        choose(["Up", "Return"])
        self.assertEqual(proc.wait(timeout=10), 0, "exit status after Quit")
        # Quit closes as the close button does: every setting saved.
        self.assertIn("display_clks", reg_file.read(s.settings_path()))

    def test_status_notifier_menu(self):
        s = self.session()
        watcher = subprocess.Popen(["/usr/bin/python3", WATCHER], env=s.env,
                                   stdout=subprocess.PIPE, text=True)
        self.addCleanup(watcher.stdout.close)
        self.addCleanup(watcher.wait, 5)
        self.addCleanup(watcher.terminate)
        self.assertEqual(watcher.stdout.readline().strip(), "ready")
        tray_settings(s)
        proc = s.start_program()
        registered = []

        def read_registrations():
            for line in watcher.stdout:
                registered.append(line.split())

        threading.Thread(target=read_registrations, daemon=True).start()

        def call(item, object_path, method, *args, check=True):
            return s.run(["gdbus", "call", "--session", "--dest", item[0], "--object-path",
                          object_path, "--method", method, "--", *args], check=check)

        def live_item():
            # The bar puts its icon up anew as it starts; each time it registers again.
            if not registered:
                return None
            item = registered[-1]
            tip = call(item, item[1], "org.freedesktop.DBus.Properties.Get", ITEM, "ToolTip",
                       check=False)
            return (item, tip) if tip else None

        item, tip = poll("the icon's item on the bus", live_item)
        # The tool tip: no icon of its own, the program's name as title, the tip as text.
        self.assertRegex(tip, r"^\(<\('', @a\(iiay\) \[\], 'Dudiraridav', '[^']+'\)>,\)$")
        pictures = call(item, item[1], "org.freedesktop.DBus.Properties.Get", ITEM, "IconPixmap")
        sizes = re.findall(r"\((\d+), (\d+), \[([^\]]*)\]\)", pictures)
        self.assertTrue(sizes, pictures[:200])
        for width, height, data in sizes:
            self.assertEqual(data.count("0x"), int(width) * int(height) * 4,
                             f"{width}x{height} picture")
        path = item[1]
        menu_path = re.search(r"objectpath '([^']+)'",
                              call(item, path, "org.freedesktop.DBus.Properties.Get", ITEM, "Menu"))
        self.assertIsNotNone(menu_path, "the item offers no menu")
        layout = call(item, menu_path.group(1), "com.canonical.dbusmenu.GetLayout", "0", "-1", "[]")
        labels = re.findall(r"'label': <'([^']*)'>", layout)
        self.assertEqual(labels, ["Show bar", "Options\u2026", "Quit"])
        ids = [int(i) for i in re.findall(r"\((\d+), \{[^}]*'label'", layout)]
        self.assertEqual(len(ids), 3, layout)
        call(item, menu_path.group(1), "com.canonical.dbusmenu.Event", str(ids[1]), "clicked",
             "<0>", "0")
        s.wait_window("^Options:$")
        call(item, menu_path.group(1), "com.canonical.dbusmenu.Event", str(ids[2]), "clicked",
             "<0>", "0")
        self.assertEqual(proc.wait(timeout=10), 0, "exit status after Quit")


if __name__ == "__main__":
    e2e_case.main()

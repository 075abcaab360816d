"""Tick alerts as desktop notifications, on a desktop where the compositor places windows
(native Wayland, sway headless): python3-dbusmock's notification daemon on the session bus
records what the program sends; without it the program's own pop-up shows instead."""

import re

import e2e_case
import swaysession
from wayland_desktop_test import settings
from xsession import poll

BAR = "Korvan Clock - Dudiraridav 1.5.8"
# Starbase tick in 4:10 (the 10-minute band); Exotic Matter tick in 10:10 (the 20-minute
# band), entering the 10-minute band ten seconds later: time enough for a slow start (a
# sanitized program on a loaded machine) to run its first cycle before that.
NEAR_TWO_TICKS = "2026-12-12 12:20:50"
NOTIFY = re.compile(r'Notify "Dudiraridav" (\d+) "org\.example\.dudiraridav" "([^"]*)" '
                    r'"([^"]*)" \[\] \{.*\} (-?\d+)$')


class NotificationsTest(e2e_case.EndToEndCase):
    def sway(self):
        s = swaysession.SwaySession(e2e_case.PROGRAM, xwayland=False)
        s.__enter__()
        self.addCleanup(s.close)
        self.addCleanup(self._show_program_output, s)
        return s

    @staticmethod
    def notify_calls(log):
        try:
            with open(log) as f:
                lines = f.read().splitlines()
        except FileNotFoundError:
            return []
        calls = []
        for line in lines:
            m = NOTIFY.search(line)
            if m:
                calls.append((int(m.group(1)), m.group(2), m.group(3), int(m.group(4))))
        return calls

    def test_alerts_are_notifications_one_per_kind(self):
        sway = self.sway()
        log = sway.start_notification_service()
        # Pop-up delay 5 (2.5 s), every band, no sound.
        sway.write_settings(settings().replace('"popup_delay"=dword:00000078',
                                               '"popup_delay"=dword:00000005'))
        proc = sway.start_program(fake_time=NEAR_TWO_TICKS,
                                  extra_env={"WAYLAND_DEBUG": "client"})
        calls = poll("three notifications", lambda: (lambda c: c if len(c) >= 3 else None)(
            self.notify_calls(log)), timeout=20)
        # The first cycle runs a second or so after the start.
        first = [(c[0], c[1], c[3]) for c in calls[:2]]
        self.assertEqual(first, [(0, "Starbase Tick in:", 2500),
                                 (0, "Exotic Matter Tick in:", 2500)])
        self.assertRegex(calls[0][2], r"^00:04:(0\d|10)$")
        self.assertRegex(calls[1][2], r"^00:10:(0[1-9]|10)$")
        # The next band of the same kind replaces its notification (ids count from 1).
        self.assertEqual(calls[2], (2, "Exotic Matter Tick in:", "00:10:00", 2500))
        self.assertEqual(len(calls), 3)
        # No window of the program's own but the bar, which keeps the keyboard.
        self.assertNotIn(".get_popup(", sway.program_log())
        self.assertEqual([(w["name"], w["focused"]) for w in sway.windows()], [(BAR, True)])
        self.assertEqual(sway.stop_program(proc), 0)

    def test_without_a_notification_service_the_pop_up_shows(self):
        sway = self.sway()
        sway.write_settings(settings())
        proc = sway.start_program(fake_time=NEAR_TWO_TICKS,
                                  extra_env={"WAYLAND_DEBUG": "client"})
        poll("the pop-up over the bar",
             lambda: re.search(r"xdg_surface@\d+\.get_popup\(", sway.program_log()))
        self.assertEqual(sway.stop_program(proc), 0)


if __name__ == "__main__":
    e2e_case.main()

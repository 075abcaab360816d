"""Clock Sync on a desktop whose clock the system keeps by NTP: the program's clock runs 3 s
ahead (faketime) of a real NTP server (chronyd on loopback, answering for the public pool's
name on the test's own network), timedated (python3-dbusmock's template on a private system
bus) reports NTP on, so the clock is not the program's to set. The window says the clock is
kept and how far off it is, offers to fold the offset into the Correction-Offset, and the
settings file holds the folded correction after the player takes it; with and without a
correction of the player's own. Run by tests/support/private_network.sh."""

import os
import shutil
import socket
import struct
import subprocess
import tempfile
import unittest

import atspi
import e2e_case
import reg_file
import xsession
from xsession import BUS_CONFIG, FAKETIME_LIBRARY

CHRONYD = os.environ.get("DUDI_CHRONYD", "")
NTP_NAME = "pool.ntp.org"
# The bar with its default panels and the Tools button (bit 7 of display_clks).
DISPLAY_WITH_TOOLS = 63 | 1 << 7
SYNC_TITLE = "QTX Sync"
CHRONY_CONF = """port 123
bindaddress 127.0.0.1
allow 127.0.0.1
local stratum 8
cmdport 0
bindcmdaddress /
pidfile {dir}/chronyd.pid
"""
# Before, the correction offered ("current -> after" as the window shows it), and after.
CASES = [
    ("no correction of the player's own", ("00:00:00", 0), "+00:00:00 \u2192 -00:00:03",
     ("00:00:03", 1)),
    ("added to the player's own", ("00:01:00", 0), "+00:01:00 \u2192 +00:00:57",
     ("00:00:57", 0)),
]


def ntp_answers(port=123, timeout=0.5):
    """Whether an NTP server on loopback answers a client request."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as sock:
        sock.settimeout(timeout)
        request = struct.pack("!B47x", 0x23)  # version 4, client
        try:
            sock.sendto(request, ("127.0.0.1", port))
            return len(sock.recv(512)) >= 48
        except OSError:
            return False


class ClockSyncTest(e2e_case.EndToEndCase):
    @classmethod
    def setUpClass(cls):
        if not os.access(CHRONYD, os.X_OK):
            raise unittest.SkipTest(
                f"no chronyd at {CHRONYD!r} (tools/dev.sh test unpacks one)")
        if socket.gethostbyname(NTP_NAME) != "127.0.0.1":
            raise AssertionError(f"{NTP_NAME} is not loopback here: run under "
                                 "tests/support/private_network.sh with DUDI_LOOPBACK_NAMES")
        cls.tmp = tempfile.mkdtemp(prefix="dudi-sync.")
        cls.procs = []
        conf = os.path.join(cls.tmp, "chrony.conf")
        with open(conf, "w") as f:
            f.write(CHRONY_CONF.format(dir=cls.tmp))
        # -x: it never touches the clock; it runs without the right to anyway.
        cls.procs.append(subprocess.Popen(
            ["setpriv", "--bounding-set=-sys_time", "--inh-caps=-sys_time", CHRONYD, "-x", "-d",
             "-u", "root", "-f", conf], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        xsession.poll("chronyd answering", ntp_answers)
        cls.system_bus = cls.start_system_bus()
        env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=cls.system_bus)
        cls.procs.append(subprocess.Popen(
            ["/usr/bin/python3", "-m", "dbusmock", "--system", "--template", "timedated",
             "--parameters", '{"NTP": true}'], env=env, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL))
        xsession.poll("timedated on the private system bus", lambda: subprocess.run(
            ["dbus-send", "--system", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
             "string:org.freedesktop.timedate1"], env=env, capture_output=True,
            text=True).stdout.strip().endswith("true"))

    @classmethod
    def start_system_bus(cls):
        bus_dir = os.path.join(cls.tmp, "system-bus")
        os.makedirs(bus_dir)
        conf = os.path.join(cls.tmp, "system-bus.conf")
        with open(conf, "w") as f:
            f.write(BUS_CONFIG.format(dir=bus_dir).replace("<type>session</type>",
                                                          "<type>system</type>"))
        proc = subprocess.Popen(["dbus-daemon", "--nofork", "--nopidfile", "--print-address",
                                 "--config-file=" + conf], stdout=subprocess.PIPE, text=True)
        cls.procs.append(proc)
        return proc.stdout.readline().strip()

    @classmethod
    def tearDownClass(cls):
        for proc in reversed(cls.procs):
            proc.terminate()
            proc.wait(timeout=5)
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def test_offset_of_a_kept_clock_is_folded_into_the_correction(self):
        for what, before, offered, after in CASES:
            with self.subTest(what):
                self.fold_offset(before, offered, after)

    def fold_offset(self, before, offered, after):
        s = self.session()
        os.makedirs(os.path.dirname(s.settings_path()))
        with open(s.settings_path(), "w") as f:
            f.write(reg_file.render({
                "display_clks": {"display_clks": DISPLAY_WITH_TOOLS},
                "dstoffset": {"dstoffset": before[0]},
                "negoff": {"negoff": before[1]}}))
        a11y = atspi.AccessibilityBus(s)
        proc = s.start_program(extra_env={"DBUS_SYSTEM_BUS_ADDRESS": self.system_bus,
                                          "LD_PRELOAD": FAKETIME_LIBRARY, "FAKETIME": "+3"})
        s.wait_window(e2e_case.TITLE)
        app = a11y.application("Dudiraridav")
        tools = xsession.poll("the Tools button", lambda: app.find("push button", "Tools menu"))
        a11y.drain()
        s.click(*tools.centre())
        menu = a11y.wait_shown("popup menu")
        entry = next(item for item in menu.children() if item.name == "Clock Sync")
        s.click(*entry.centre())
        s.wait_window("^" + SYNC_TITLE + "$")
        window = xsession.poll("Clock Sync on the accessibility bus",
                               lambda: app.child_named(SYNC_TITLE))
        window.find("push button", "Sync now!").do_action("Press")

        def texts():
            return [node.name for node in window.descendants()]

        status = xsession.poll("the kept-by-the-system line", lambda: next(
            (t for t in texts() if t.startswith("Kept by the system (NTP); off by ")), None))
        self.assertRegex(status, r"^Kept by the system \(NTP\); off by -3\.0\d\d s$")
        xsession.poll("the correction on offer",
                      lambda: f"Correction-Offset {offered}" in texts() or None)
        # No error box: the clock not being set is no fault here.
        self.assertEqual(s.find_windows("^Dudiraridav$"), [])
        button = window.find("push button", "Correct countdowns")
        self.assertIsNotNone(button, texts())
        sync = s.find_windows("^" + SYNC_TITLE + "$")[0]
        offer_height = s.geometry(sync)[3]
        button.do_action("Press")
        # Taken: the offer leaves the window, which gives back the room it took.
        xsession.poll("the offer gone", lambda: s.geometry(sync)[3] < offer_height)
        self.assertExitsCleanly(s, proc)
        stored = reg_file.read(s.settings_path())
        self.assertEqual(stored["dstoffset"]["dstoffset"], after[0])
        self.assertEqual(stored["negoff"]["negoff"], after[1])


if __name__ == "__main__":
    e2e_case.main()

"""A private desktop for one end-to-end test: Xvfb on a free display, openbox, a session bus
that offers no tray service, a throw-away settings home, and the program started without the
right to set the clock. Everything started here is ended by close(), whatever happened."""

import glob
import os
import re
import shlex
import shutil
import signal
import subprocess
import tempfile
import time

import screen_image
from private_session import PrivateSession, clean_environment

# Every wait below is what an idle machine needs, stretched by the build's factor: a sanitized
# program runs several times slower, and the suite shares the machine with other work. ctest
# sets it for the whole run; by hand it is 1.
WAIT_SCALE = float(os.environ.get("DUDI_WAIT_SCALE", "1"))
DEFAULT_WAIT = 15.0
FAKETIME_LIBRARY = next(iter(sorted(glob.glob("/usr/lib/*/faketime/libfaketime.so.1"))),
                        "libfaketime.so.1")

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={dir}</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class SessionError(AssertionError):
    pass


def scaled(seconds):
    """A wait measured on an idle machine, stretched for this build and machine."""
    return seconds * WAIT_SCALE


def poll(what, check, timeout=DEFAULT_WAIT, interval=0.05):
    """Calls check() until it returns something true and returns that; fails after timeout."""
    timeout = scaled(timeout)
    deadline = time.monotonic() + timeout
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() >= deadline:
            raise SessionError(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


class XSession(PrivateSession):
    def __init__(self, program):
        super().__init__(end_timeout=scaled(3))
        self.program = program
        self.tmp = tempfile.mkdtemp(prefix="dudi-e2e.")
        self.config_home = os.path.join(self.tmp, "config")
        os.makedirs(self.config_home)
        self.display = None
        self._final_log = None

    # --- lifecycle -------------------------------------------------------------------------

    def _start(self):
        self._start_x()
        self._start_bus()
        self._start_wm()

    def _closed(self):
        self._final_log = self.program_log()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def _start_x(self):
        read_end, write_end = os.pipe()
        try:
            proc = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                 "-nolisten", "tcp"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self._track(proc)
            os.close(write_end)
            write_end = -1
            number = self._read_line(read_end, proc, "Xvfb")
        finally:
            os.close(read_end)
            if write_end >= 0:
                os.close(write_end)
        self.display = ":" + number
        runtime = os.path.join(self.tmp, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.env = clean_environment(
            DISPLAY=self.display, HOME=self.tmp, XDG_CONFIG_HOME=self.config_home,
            XDG_CACHE_HOME=os.path.join(self.tmp, "cache"),
            XDG_DATA_HOME=os.path.join(self.tmp, "data"), XDG_RUNTIME_DIR=runtime)

    @staticmethod
    def _read_line(fd, proc, name, timeout=10.0):
        timeout = scaled(timeout)
        deadline = time.monotonic() + timeout
        data = b""
        os.set_blocking(fd, False)
        while not data.endswith(b"\n"):
            if proc.poll() is not None:
                raise SessionError(f"{name} ended at start with status {proc.returncode}")
            if time.monotonic() >= deadline:
                raise SessionError(f"{name} did not start within {timeout:.0f} s")
            try:
                chunk = os.read(fd, 64)
            except BlockingIOError:
                time.sleep(0.02)
                continue
            if not chunk:
                raise SessionError(f"{name} closed its start-up pipe")
            data += chunk
        return data.decode().strip()

    def _start_bus(self):
        """A bus of our own with no services on it, so Qt finds no StatusNotifierWatcher and
        falls back to the XEmbed tray."""
        bus_dir = os.path.join(self.tmp, "bus")
        os.makedirs(bus_dir)
        conf = os.path.join(self.tmp, "bus.conf")
        with open(conf, "w") as f:
            f.write(BUS_CONFIG.format(dir=bus_dir))
        read_end, write_end = os.pipe()
        try:
            proc = self._spawn(["dbus-daemon", "--nofork", "--config-file=" + conf,
                                "--print-address=" + str(write_end)], pass_fds=(write_end,))
            os.close(write_end)
            write_end = -1
            address = self._read_line(read_end, proc, "dbus-daemon")
        finally:
            os.close(read_end)
            if write_end >= 0:
                os.close(write_end)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def _start_wm(self):
        # openbox runs its start-up command once it manages windows; a window mapped before
        # then may stay unmanaged and unmapped.
        ready = os.path.join(self.tmp, "wm-ready")
        self._spawn(["openbox", "--sm-disable", "--startup", "touch " + shlex.quote(ready)])
        poll("openbox", lambda: os.path.exists(ready))

    # --- helpers over the X tools ----------------------------------------------------------

    def run(self, args, check=True, timeout=10):
        done = subprocess.run(args, env=self.env, capture_output=True, text=True,
                              timeout=scaled(timeout))
        if check and done.returncode != 0:
            raise SessionError(f"{args[0]} failed ({done.returncode}): {done.stderr.strip()}")
        return done.stdout

    def start_trayer(self):
        """An XEmbed tray in the top right corner; returns its window id once it is mapped."""
        self._spawn(["trayer", "--edge", "top", "--align", "right", "--widthtype", "request",
                     "--height", "32", "--SetDockType", "true", "--transparent", "false",
                     "--tint", "0x404040"])
        return poll("the trayer window", lambda: self.find_windows("^panel$"))[0]

    def find_windows(self, pattern):
        """Every visible window whose name matches, without waiting."""
        out = self.run(["xdotool", "search", "--onlyvisible", "--name", pattern], check=False)
        return [int(w) for w in out.split()]

    def find_all_windows(self, pattern):
        """Every window whose name matches, mapped or not, without waiting."""
        out = self.run(["xdotool", "search", "--name", pattern], check=False)
        return [int(w) for w in out.split()]

    def wait_window(self, pattern, timeout=DEFAULT_WAIT):
        """The first visible window whose name matches, once there is one. Polled rather than
        left to xdotool's own --sync: that search gives up at once, with no window, when a
        window it is looking at goes away meanwhile (a menu closing)."""
        return poll(f"a visible window named {pattern!r}",
                    lambda: next(iter(self.find_windows(pattern)), None), timeout)

    def geometry(self, window):
        """Absolute x, y and width, height of a window's own area (without the frame)."""
        out = self.run(["xwininfo", "-id", str(window)])

        def field(name):
            m = re.search(rf"{name}:\s+(-?\d+)", out)
            if not m:
                raise SessionError(f"xwininfo gave no {name} for {window}")
            return int(m.group(1))

        return (field("Absolute upper-left X"), field("Absolute upper-left Y"),
                field("Width"), field("Height"))

    def frame_extents(self, window):
        """left, right, top, bottom of the frame the window manager drew, or None."""
        out = self.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"], check=False)
        m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", out)
        return tuple(int(v) for v in m.groups()) if m else None

    def wm_state(self, window):
        out = self.run(["xprop", "-id", str(window), "_NET_WM_STATE"], check=False)
        return set(re.findall(r"_NET_WM_STATE_\w+", out))

    def children(self, window):
        """(id, width, height) of every window below the given one."""
        out = self.run(["xwininfo", "-tree", "-id", str(window)])
        return [(int(m.group(1), 16), int(m.group(2)), int(m.group(3)))
                for m in re.finditer(r"^\s+(0x[0-9a-f]+) .*?(\d+)x(\d+)\+", out, re.M)]

    def click(self, x, y):
        # No --sync: it waits for the pointer to move and hangs when it is already there. The
        # server handles the move before the click either way.
        self.run(["xdotool", "mousemove", str(x), str(y), "click", "1"])

    def screenshot(self):
        """The whole screen as the X server holds it."""
        return screen_image.grab(self.display)

    # --- the program -----------------------------------------------------------------------

    def settings_path(self):
        return os.path.join(self.config_home, "Brindlewick", "dudiraridav.reg")

    def start_program(self, fake_time=None, as_ordinary_user=False, args=(), extra_env=None):
        """Starts the program (with args on its command line and extra_env added to the
        session's environment) without the clock-setting capability; with fake_time (a
        'YYYY-MM-DD hh:mm:ss' text in UTC) its clock starts at that time and runs on. With
        as_ordinary_user it also lacks the capabilities that let root write anywhere, so file
        permissions hold for it."""
        caps = "sys_time" + (",dac_override,dac_read_search,fowner" if as_ordinary_user else "")
        drop = ",".join("-" + c for c in caps.split(","))
        args = ["setpriv", "--bounding-set=" + drop, "--inh-caps=" + drop, self.program, *args]
        env = dict(self.env, **(extra_env or {}))
        if fake_time is not None:
            # The library rather than the faketime command, which would stand between us and
            # the program and keep our SIGTERM from it.
            env["LD_PRELOAD"] = FAKETIME_LIBRARY
            env["FAKETIME"] = "@" + fake_time
        log = open(os.path.join(self.tmp, "program.log"), "ab")
        try:
            proc = subprocess.Popen(args, env=env, stdout=log, stderr=log)
        finally:
            log.close()
        return self._track(proc)

    def program_log(self):
        if self._final_log is not None:
            return self._final_log
        try:
            with open(os.path.join(self.tmp, "program.log"), errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def stop_program(self, proc, timeout=5.0):
        """Ends the program as a desktop does (SIGTERM); returns its exit status, or fails if
        it does not end within the timeout."""
        timeout = scaled(timeout)
        proc.send_signal(signal.SIGTERM)
        try:
            return proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait(timeout=scaled(3))
            raise SessionError(f"the program did not end within {timeout:.0f} s of SIGTERM")

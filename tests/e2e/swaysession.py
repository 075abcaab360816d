"""A private headless Wayland desktop for one end-to-end test: sway (with or without Xwayland)
and a session bus, run with the program as an unprivileged user (sway refuses root), with a
throw-away settings home. Everything started here is ended by close(), whatever happened."""

import json
import os
import pwd
import shutil
import signal
import subprocess
import tempfile

import xsession
from private_session import PrivateSession, clean_environment
from xsession import BUS_CONFIG, FAKETIME_LIBRARY, SessionError, poll

USER = "nobody"
SWAY_CONFIG = """xwayland {xwayland}
output HEADLESS-1 resolution 1280x1024
exec sh -c 'echo "$DISPLAY" > {ready}.part && mv {ready}.part {ready}'
"""


class SwaySession(PrivateSession):
    def __init__(self, program, xwayland, config=""):
        super().__init__(end_timeout=xsession.scaled(3))
        self.program = program
        self.xwayland = xwayland
        self.config = config
        self.user = pwd.getpwnam(USER)
        self.tmp = tempfile.mkdtemp(prefix="dudi-sway.")
        os.chmod(self.tmp, 0o755)
        self.runtime = self._own_dir("runtime", 0o700)
        self.home = self._own_dir("home", 0o755)
        self.config_home = os.path.join(self.home, "config")
        self.display = ""
        self.wayland_display = None
        self._log_path = os.path.join(self.tmp, "program.log")

    def _own_dir(self, name, mode):
        path = os.path.join(self.tmp, name)
        os.makedirs(path, mode=mode)
        os.chmod(path, mode)
        os.chown(path, self.user.pw_uid, self.user.pw_gid)
        return path

    def _as_user(self, args):
        return ["setpriv", "--reuid=" + str(self.user.pw_uid), "--regid=" + str(self.user.pw_gid),
                "--clear-groups", "--bounding-set=-sys_time", "--inh-caps=-sys_time"] + args

    # --- lifecycle -------------------------------------------------------------------------

    def _start(self):
        self._start_sway()
        self._start_bus()

    def _closed(self):
        shutil.rmtree(self.tmp, ignore_errors=True)

    def _start_sway(self):
        # Xwayland makes its socket in the shared X folder, which must stay as X servers want it.
        if not os.path.isdir("/tmp/.X11-unix"):
            os.makedirs("/tmp/.X11-unix")
            os.chmod("/tmp/.X11-unix", 0o1777)
        ready = os.path.join(self.runtime, "ready")
        conf = os.path.join(self.tmp, "sway.conf")
        with open(conf, "w") as f:
            f.write(SWAY_CONFIG.format(xwayland="enable" if self.xwayland else "disable",
                                       ready=ready) + self.config)
        base = clean_environment(prefixes=("WLR_",), names=("SWAYSOCK", "I3SOCK"),
                                 HOME=self.home, XDG_RUNTIME_DIR=self.runtime)
        sway_env = dict(base, WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1",
                        WLR_RENDERER="pixman")
        with open(os.path.join(self.tmp, "sway.log"), "wb") as log:
            self._spawn(self._as_user(["sway", "-c", conf]), env=sway_env, stderr=log)
        poll("sway", lambda: os.path.exists(ready))
        with open(ready) as f:
            self.display = f.read().strip()
        sockets = [n for n in os.listdir(self.runtime)
                   if n.startswith("wayland-") and not n.endswith(".lock")]
        ipc = [n for n in os.listdir(self.runtime) if n.startswith("sway-ipc.")]
        if not sockets or not ipc:
            raise SessionError("sway made no Wayland or IPC socket")
        self.wayland_display = sockets[0]
        self.swaysock = os.path.join(self.runtime, ipc[0])
        self.env = dict(base, WAYLAND_DISPLAY=self.wayland_display,
                        XDG_CONFIG_HOME=self.config_home,
                        XDG_CACHE_HOME=os.path.join(self.home, "cache"),
                        XDG_DATA_HOME=os.path.join(self.home, "data"))
        if self.display:
            self.env["DISPLAY"] = self.display

    def _start_bus(self):
        bus_dir = self._own_dir("bus", 0o755)
        conf = os.path.join(self.tmp, "bus.conf")
        with open(conf, "w") as f:
            f.write(BUS_CONFIG.format(dir=bus_dir))
        read_end, write_end = os.pipe()
        try:
            proc = self._spawn(self._as_user(["dbus-daemon", "--nofork", "--config-file=" + conf,
                                              "--print-address=" + str(write_end)]),
                               pass_fds=(write_end,))
            os.close(write_end)
            write_end = -1
            address = xsession.XSession._read_line(read_end, proc, "dbus-daemon")
        finally:
            os.close(read_end)
            if write_end >= 0:
                os.close(write_end)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def start_notification_service(self):
        """python3-dbusmock's notification daemon on the session bus; returns the path of
        the log where it records every call."""
        log = os.path.join(self.home, "notifications.log")
        self._spawn(self._as_user(["/usr/bin/python3", "-m", "dbusmock", "--template",
                                   "notification_daemon", "-l", log]))
        poll("the notification service", lambda: self.run_as_user(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
             "string:org.freedesktop.Notifications"], check=False).strip().endswith("true"))
        return log

    # --- the program -----------------------------------------------------------------------

    def settings_path(self):
        return os.path.join(self.config_home, "Brindlewick", "dudiraridav.reg")

    def write_settings(self, text):
        folder = os.path.dirname(self.settings_path())
        for path in (self.config_home, folder):
            os.makedirs(path, exist_ok=True)
            os.chown(path, self.user.pw_uid, self.user.pw_gid)
        with open(self.settings_path(), "w", newline="\r\n") as f:
            f.write(text)
        os.chown(self.settings_path(), self.user.pw_uid, self.user.pw_gid)

    def start_program(self, fake_time=None, extra_env=None):
        env = dict(self.env, **(extra_env or {}))
        args = [self.program]
        if fake_time is not None:
            # Only the program's clock is shifted: a preloaded setpriv would make the shared
            # state of the library as root, which the program cannot open after the switch.
            args = ["env", "LD_PRELOAD=" + FAKETIME_LIBRARY, "FAKETIME=@" + fake_time] + args
        log = open(self._log_path, "ab")
        try:
            proc = subprocess.Popen(self._as_user(args), env=env, stdout=log, stderr=log)
        finally:
            log.close()
        return self._track(proc)

    def program_log(self):
        try:
            with open(self._log_path, errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def stop_program(self, proc, timeout=5.0):
        proc.send_signal(signal.SIGTERM)
        try:
            return proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait(timeout=3)
            raise SessionError(f"the program did not end within {timeout:.0f} s of SIGTERM")

    # --- what sway tells -------------------------------------------------------------------

    def windows(self):
        """Every window sway manages: name, shell (xdg_shell or xwayland), rect, focused."""
        out = subprocess.run(["swaymsg", "-s", self.swaysock, "-t", "get_tree"],
                             capture_output=True, text=True, timeout=10)
        if out.returncode != 0:
            raise SessionError("swaymsg failed: " + out.stderr.strip())
        found = []

        def walk(node):
            if node.get("type") in ("con", "floating_con") and node.get("shell"):
                found.append({"name": node.get("name"), "shell": node.get("shell"),
                              "rect": node.get("rect"), "focused": node.get("focused")})
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        walk(json.loads(out.stdout))
        return found

    def activation_token(self):
        """A fresh xdg-activation token from sway, as a launcher gets one for a program."""
        helper = os.path.join(os.path.dirname(os.path.abspath(__file__)), "wayland_token.py")
        return self.run_as_user(["/usr/bin/python3", helper]).strip()

    def run_as_user(self, args, check=True, timeout=10):
        """Runs an X or Wayland client of this desktop as its user; returns its output."""
        done = subprocess.run(self._as_user(args), env=self.env, capture_output=True,
                              text=True, timeout=timeout)
        if check and done.returncode != 0:
            raise SessionError(f"{args[0]} failed ({done.returncode}): {done.stderr.strip()}")
        return done.stdout

"""What every private desktop of an end-to-end test shares: an environment cleared of the
caller's desktop, and the processes it starts, all ended by close() newest first (clients
before the display they use), whatever happened."""

import os
import subprocess

# What would tie a started process to the desktop the tests run from.
_FOREIGN_PREFIXES = ("QT_", "DBUS_", "XDG_", "WAYLAND", "FAKETIME")
_FOREIGN_NAMES = ("DISPLAY", "XAUTHORITY", "LD_PRELOAD", "SESSION_MANAGER", "LC_ALL")


def clean_environment(prefixes=(), names=(), **values):
    """This process's environment without the caller's desktop (and the given prefixes and
    names), in UTC and the C locale, with values added."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(_FOREIGN_PREFIXES + tuple(prefixes))
           and k not in _FOREIGN_NAMES + tuple(names)}
    env.update({"TZ": "UTC", "LANG": "C.UTF-8"}, **values)
    return env


class PrivateSession:
    def __init__(self, end_timeout):
        self._procs = []
        self._end_timeout = end_timeout
        self.env = None

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def _start(self):
        raise NotImplementedError

    def close(self):
        for proc in reversed(self._procs):
            if proc.poll() is None:
                proc.terminate()
            try:
                proc.wait(timeout=self._end_timeout)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait(timeout=self._end_timeout)
        self._procs.clear()
        self._closed()

    def _closed(self):
        """What is left to clear once every process has ended."""

    def _track(self, proc):
        self._procs.append(proc)
        return proc

    def _spawn(self, args, env=None, **kwargs):
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        return self._track(subprocess.Popen(args, env=env or self.env, **kwargs))

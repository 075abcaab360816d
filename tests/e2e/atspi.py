"""The program as a screen reader sees it: the accessibility bus (AT-SPI) of a private desktop,
its tree of named objects, and the events the program sends. Calls and events go through gdbus
(Debian's libglib2.0-bin), the bus itself comes from at-spi2-core, and the listeners the program
sends its events for are kept registered by the a11y_listener helper built with the tests."""

import os
import queue
import re
import subprocess
import threading
import time

import xsession

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
ACCESSIBLE = "org.a11y.atspi.Accessible"
ROOT = "/org/a11y/atspi/accessible/root"

_REFERENCE = re.compile(r"\('([^']*)', (?:objectpath )?'([^']*)'\)")
_EVENT = re.compile(r"^(/\S+): org\.a11y\.atspi\.Event\.\w+\.(\w+) \('([^']*)', (-?\d+)")


def _gvariant_string(text):
    """The first string of a gdbus reply such as (<'AP Calculator'>,) or ('menu',)."""
    m = re.search(r"""(['"])((?:\\.|(?!\1).)*)\1""", text)
    if not m:
        raise xsession.SessionError(f"no string in the reply {text.strip()!r}")
    return re.sub(r"\\(.)", r"\1", m.group(2))


class Node:
    """One accessible object of the program."""

    def __init__(self, bus, owner, path):
        self.bus, self.owner, self.path = bus, owner, path

    def _call(self, method, *args):
        return self.bus.call(self.owner, self.path, method, *args)

    @property
    def name(self):
        return _gvariant_string(self._call("org.freedesktop.DBus.Properties.Get", ACCESSIBLE,
                                           "Name"))

    @property
    def role(self):
        return _gvariant_string(self._call(ACCESSIBLE + ".GetRoleName"))

    def children(self):
        out = self._call(ACCESSIBLE + ".GetChildren")
        return [Node(self.bus, owner, path) for owner, path in _REFERENCE.findall(out)]

    def descendants(self):
        for child in self.children():
            yield child
            yield from child.descendants()

    def child_named(self, name):
        """The child of that name, or None: a program's windows are its children."""
        return next((child for child in self.children() if child.name == name), None)

    def find(self, role, name=None):
        """The first descendant with this role (and name, when given), or None."""
        for node in self.descendants():
            if node.role == role and (name is None or node.name == name):
                return node
        return None

    def states(self):
        """The set of the object's states as AT-SPI numbers them (focusable is 11)."""
        out = self._call(ACCESSIBLE + ".GetState")
        words = [int(v) for v in re.findall(r"uint32 (\d+)", out) + re.findall(r", (\d+)\]", out)]
        return {word * 32 + bit for word, value in enumerate(words[:2]) for bit in range(32)
                if value >> bit & 1}

    def relations(self):
        """(relation type, object path) pairs; 2 is "labelled by"."""
        out = self._call(ACCESSIBLE + ".GetRelationSet")
        pairs = []
        for m in re.finditer(r"\((?:uint32 )?(\d+), \[([^\]]*)\]\)", out):
            for _owner, path in _REFERENCE.findall(m.group(2)):
                pairs.append((int(m.group(1)), path))
        return pairs

    def do_action(self, name):
        """Performs the named action (such as "Press") as a screen reader would."""
        out = self._call("org.a11y.atspi.Action.GetActions")
        names = re.findall(r"\('([^']*)', '[^']*', '[^']*'\)", out)
        if name not in names:
            raise xsession.SessionError(f"no action {name!r} among {names} ({out.strip()})")
        self._call("org.a11y.atspi.Action.DoAction", str(names.index(name)))

    def text(self):
        """The text an edit holds."""
        return _gvariant_string(self._call("org.a11y.atspi.Text.GetText", "0", "-1"))

    def centre(self):
        """The middle of the object on the screen."""
        out = self._call("org.a11y.atspi.Component.GetExtents", "0")
        x, y, width, height = (int(v) for v in re.findall(r"-?\d+", out)[:4])
        return x + width // 2, y + height // 2

    def __repr__(self):
        return f"Node({self.path})"


class AccessibilityBus:
    """Starts the accessibility bus on the session's private session bus; programs started
    after it register their objects there."""

    def __init__(self, session, events=("object:state-changed:showing",)):
        self.session = session
        session._spawn([BUS_LAUNCHER, "--launch-immediately"])
        self.address = xsession.poll("the accessibility bus", self._read_address)
        # Qt enables its bridge only when asked; a desktop asks through a setting.
        session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        listener = session._spawn([os.environ["DUDI_A11Y_LISTENER"], self.address, *events],
                                  stdout=subprocess.PIPE, stderr=None, text=True)
        with listener.stdout:
            registered = listener.stdout.readline().strip() == "registered"
        if not registered:
            raise xsession.SessionError("the accessibility event listeners did not register")
        self._events = None

    def _read_address(self):
        done = subprocess.run(
            ["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path",
             "/org/a11y/bus", "--method", "org.a11y.Bus.GetAddress"],
            env=self.session.env, capture_output=True, text=True, timeout=xsession.scaled(10))
        return _gvariant_string(done.stdout) if done.returncode == 0 else None

    def call(self, owner, path, method, *args):
        return self.session.run(["gdbus", "call", "--address", self.address, "--dest", owner,
                                 "--object-path", path, "--method", method, "--", *args])

    def application(self, name, timeout=xsession.DEFAULT_WAIT):
        """The registered application of that name; starts listening to its events."""

        registry = Node(self, "org.a11y.atspi.Registry", ROOT)
        app = xsession.poll(f"the application {name!r} on the accessibility bus",
                            lambda: registry.child_named(name), timeout)
        self._listen(app.owner)
        return app

    def _listen(self, owner):
        # Line-buffered: gdbus would otherwise hold its lines until a block of them is full.
        proc = self.session._spawn(["stdbuf", "-oL", "gdbus", "monitor", "--address",
                                    self.address, "--dest", owner],
                                   stdout=subprocess.PIPE, text=True, bufsize=1)
        self._events = queue.Queue()
        self._owner = owner

        def pump():
            with proc.stdout:
                for line in proc.stdout:
                    m = _EVENT.match(line)
                    if not m:
                        continue
                    path, member, detail, value = m.groups()
                    self._events.put((member, detail, int(value), path))

        threading.Thread(target=pump, daemon=True).start()

    def drain(self):
        """Forgets the events received so far."""
        while not self._events.empty():
            self._events.get_nowait()

    def wait_shown(self, role, timeout=xsession.DEFAULT_WAIT):
        """The next object of that role that the program shows."""
        return self._wait_state("showing", role, timeout)

    def wait_focused(self, timeout=xsession.DEFAULT_WAIT):
        """The next object that takes the keyboard focus (the bus must listen to
        object:state-changed:focused)."""
        return self._wait_state("focused", None, timeout)

    def _wait_state(self, state, role, timeout):
        timeout = xsession.scaled(timeout)
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise xsession.SessionError(
                    f"timed out after {timeout:.0f} s waiting for a {role or 'control'} to be "
                    + state)
            try:
                member, detail, value, path = self._events.get(timeout=left)
            except queue.Empty:
                continue
            if (member, detail, value) == ("StateChanged", state, 1):
                node = Node(self, self._owner, path)
                if role is None or node.role == role:
                    return node

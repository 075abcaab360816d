#!/usr/bin/env python3
"""The bar's footprint against the bare Qt label, each alone on a private desktop (Xvfb,
openbox, a private session bus; see tests/e2e/xsession.py), runs interleaved, medians:

  at rest          start-up CPU to the first window, peak and current resident memory three
                   seconds after it, the libraries and plug-ins mapped (no accessibility);
  after windows    with the accessibility bridge on in both programs (it is how the windows are
                   driven): the bar opens every window it has (the options dialog, the About box,
                   the debug window, the five tools) from its own buttons and menus, each is
                   closed again with Alt+F4, and its memory is read three seconds later; the
                   bare label is read at rest under the same bridge.

Usage: measure_footprint.py [-n RUNS] [--rest-only] DUDIRARIDAV BARE_LABEL A11Y_LISTENER
(A11Y_LISTENER: build/bin/a11y_listener, built with the end-to-end tests.)
"""

import argparse
import os
import re
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

import atspi  # noqa: E402
import xsession  # noqa: E402

BAR_TITLE = r"^Korvan Clock - Dudiraridav"
SETTLE_S = 3.0
# The bar with every panel, the Tools button among them.
ALL_PANELS = 0x1FF
TOOLS = ["Alliance Fund Parser", "AP Calculator", "Cloaking Calculator", "Overskill Calculator",
         "Clock Sync"]


def status_kib(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise RuntimeError(f"no {field} for {pid}")


def cpu_seconds(pid):
    """CPU time of every thread so far, in nanoseconds from the scheduler (the clock-tick
    figures of /proc/PID/stat are too coarse for a start-up of some tens of milliseconds)."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return total / 1e9


def mapped_libraries(pid):
    with open(f"/proc/{pid}/maps") as f:
        files = {line.split()[5] for line in f if len(line.split()) > 5}
    return sorted(f for f in files if ".so" in os.path.basename(f))


def write_settings(session):
    path = session.settings_path()
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\SOFTWARE\\Brindlewick\\dudiraridav\\"
                f"display_clks]\r\n\"display_clks\"=dword:{ALL_PANELS:08x}\r\n")


def start(program, title, a11y_listener=None, settings=False):
    """A fresh desktop with the program on it, its window shown; returns (session, proc,
    start-up CPU s, accessibility bus or None)."""
    session = xsession.XSession(program)
    session.__enter__()
    if settings:
        write_settings(session)
    bus = None
    if a11y_listener:
        os.environ["DUDI_A11Y_LISTENER"] = a11y_listener
        bus = atspi.AccessibilityBus(session)
    proc = session.start_program()
    xsession.poll("the window", lambda: session.find_windows(title), timeout=30, interval=0.01)
    return session, proc, cpu_seconds(proc.pid), bus


def close_window(session, title):
    window = xsession.poll(f"the window {title!r}", lambda: session.find_windows(
        "^" + re.escape(title) + "$"))[0]
    session.run(["xdotool", "windowactivate", "--sync", str(window), "key", "--clearmodifiers",
                 "alt+F4"])
    xsession.poll(f"{title!r} closed",
                  lambda: not session.find_windows("^" + re.escape(title) + "$"))


def click(session, node):
    session.click(*node.centre())


def open_shown_window(session, bus, opener):
    """Clicks opener and returns the title of the window it shows."""
    before = set(session.find_windows("."))
    click(session, opener)

    def new_window():
        for w in set(session.find_windows(".")) - before:
            name = session.run(["xdotool", "getwindowname", str(w)], check=False).strip()
            if name:
                return name
        return None

    return xsession.poll("a new window", new_window)


def every_window(session, bus):
    app = bus.application("Dudiraridav")
    tools = xsession.poll("the Tools button", lambda: app.find("push button", "Tools menu"))
    for entry in TOOLS:
        bus.drain()
        click(session, tools)
        menu = bus.wait_shown("popup menu")
        item = next(i for i in menu.children() if i.name == entry)
        title = open_shown_window(session, bus, item)
        close_window(session, title)
    options = xsession.poll("the options button", lambda: app.find("push button", "Options"))
    options_title = open_shown_window(session, bus, options)
    dialog = app.child_named(options_title)
    about_title = open_shown_window(session, bus, dialog.find("push button", "About..."))
    about = app.child_named(about_title)
    debug_title = open_shown_window(session, bus, about.find("push button", "Debug Window"))
    for title in (debug_title, about_title, options_title):
        close_window(session, title)


def measure(program, title, windows=False, a11y_listener=None, settings=False):
    session, proc, startup, bus = start(program, title, a11y_listener, settings)
    try:
        if windows:
            every_window(session, bus)
        time.sleep(SETTLE_S)
        return {"startup": startup * 1000, "hwm": status_kib(proc.pid, "VmHWM") / 1024,
                "rss": status_kib(proc.pid, "VmRSS") / 1024,
                "libs": mapped_libraries(proc.pid)}
    finally:
        session.close()


def median(runs, key):
    return statistics.median(r[key] for r in runs)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("-n", "--runs", type=int, default=5)
    parser.add_argument("--rest-only", action="store_true",
                        help="leave out the pass that opens every window")
    parser.add_argument("dudiraridav")
    parser.add_argument("bare_label")
    parser.add_argument("a11y_listener")
    args = parser.parse_args()

    rest = {"bar": [], "label": []}
    used = {"bar": [], "label": []}
    for _ in range(args.runs):
        rest["bar"].append(measure(args.dudiraridav, BAR_TITLE, settings=True))
        rest["label"].append(measure(args.bare_label, "^bare_label$"))
        if not args.rest_only:
            used["bar"].append(measure(args.dudiraridav, BAR_TITLE, True, args.a11y_listener,
                                       True))
            used["label"].append(measure(args.bare_label, "^bare_label$", False,
                                         args.a11y_listener))

    print(f"{'':28}{'bar':>10}{'label':>10}{'ratio':>8}")

    def row(name, runs, key, unit):
        bar, label = median(runs["bar"], key), median(runs["label"], key)
        print(f"{name + ' ' + unit:28}{bar:10.2f}{label:10.2f}{bar / label:8.2f}")

    row("start-up CPU", rest, "startup", "ms")
    row("peak RSS at rest", rest, "hwm", "MiB")
    row("RSS at rest", rest, "rss", "MiB")
    if not args.rest_only:
        row("peak RSS, windows used", used, "hwm", "MiB")
        row("RSS after windows closed", used, "rss", "MiB")
    bar_libs, label_libs = rest["bar"][0]["libs"], rest["label"][0]["libs"]
    print(f"libraries mapped at rest: bar {len(bar_libs)}, label {len(label_libs)}")
    print("  the bar's beyond the label's: " +
          " ".join(os.path.basename(f) for f in bar_libs if f not in label_libs))
    network = [f for f in bar_libs if re.search(r"Qt6Network|dudi_fetch|krb5|gssapi|proxy", f)]
    plugins = [os.path.basename(f) for f in bar_libs if "/plugins/" in f]
    print(f"  network libraries: {network or 'none'}; plug-ins: {' '.join(plugins)}")
    if not args.rest_only:
        after = used["bar"][0]["libs"]
        print("libraries mapped after every window: bar " + str(len(after)) + "; beyond rest: " +
              " ".join(os.path.basename(f) for f in after if f not in bar_libs))
    print(f"({args.runs} runs each, interleaved, medians)")


if __name__ == "__main__":
    main()

"""Reads and writes the settings file (REGEDIT4 text) the way a user editing it by hand would."""

import re

ROOT = "HKEY_CURRENT_USER\\SOFTWARE\\Brindlewick\\dudiraridav\\"

_KEY = re.compile(r"^\[(.*)\]$")
_DWORD = re.compile(r'^"((?:[^"\\]|\\.)*)"=dword:([0-9a-fA-F]{8})$')
_TEXT = re.compile(r'^"((?:[^"\\]|\\.)*)"="((?:[^"\\]|\\.)*)"$')


_UNESCAPED = {"n": "\n", "r": "\r"}


def _unescape(text):
    return re.sub(r"\\(.)", lambda m: _UNESCAPED.get(m.group(1), m.group(1)), text)


def _escape(text):
    return text.replace("\\", "\\\\").replace('"', '\\"')


class _Parent(dict):
    def __init__(self, path):
        super().__init__()
        self.path = path

    def __setitem__(self, name, value):
        raise ValueError(f"value {name!r} under {self.path}, above the program's keys")


def parse(text):
    """{key: {value name: int or str}}, key and value names lower-cased since both match
    without regard to case. Raises ValueError on anything that is not REGEDIT4."""
    lines = text.lstrip("\ufeff").splitlines()
    if not lines or lines[0].strip() != "REGEDIT4":
        raise ValueError("the file does not begin with REGEDIT4")
    keys = {}
    current = None
    for number, raw in enumerate(lines[1:], start=2):
        line = raw.strip()
        if not line:
            continue
        m = _KEY.match(line)
        if m:
            path = m.group(1)
            if ROOT.upper().startswith(path.upper() + "\\"):
                # A parent of the program's keys, as a full export lists them: holds nothing.
                current = _Parent(path)
            elif path.upper().startswith(ROOT.upper()):
                current = keys.setdefault(path[len(ROOT):].lower(), {})
            else:
                raise ValueError(f"line {number}: key outside the program's root: {path}")
            continue
        if current is None:
            raise ValueError(f"line {number}: value before any key")
        m = _DWORD.match(line)
        if m:
            current[_unescape(m.group(1)).lower()] = int(m.group(2), 16)
            continue
        m = _TEXT.match(line)
        if m:
            current[_unescape(m.group(1)).lower()] = _unescape(m.group(2))
            continue
        raise ValueError(f"line {number}: not a value: {raw!r}")
    return keys


def read(path):
    with open(path, encoding="utf-8") as f:
        return parse(f.read())


def render(keys):
    """REGEDIT4 text for {key: {value name: int or str}}."""
    out = ["REGEDIT4", ""]
    for key, values in keys.items():
        out.append(f"[{ROOT}{key}]")
        for name, value in values.items():
            if isinstance(value, int):
                out.append(f'"{_escape(name)}"=dword:{value & 0xFFFFFFFF:08x}')
            else:
                out.append(f'"{_escape(name)}"="{_escape(value)}"')
        out.append("")
    return "\n".join(out)

"""Asks a Wayland compositor for an xdg-activation token, as a launcher does before it starts a
program, speaking the Wayland wire protocol itself (a few requests need no client library).
    python3 wayland_token.py          prints the token; WAYLAND_DISPLAY and XDG_RUNTIME_DIR
                                      name the compositor's socket"""

import os
import socket
import struct
import sys

DISPLAY_ID, REGISTRY_ID, SYNC_ID, ACTIVATION_ID, TOKEN_ID, DONE_ID = 1, 2, 3, 4, 5, 6
INTERFACE = "xdg_activation_v1"


def _string(text):
    data = text.encode() + b"\0"
    return struct.pack("=I", len(data)) + data + b"\0" * (-len(data) % 4)


def _message(obj, opcode, payload=b""):
    return struct.pack("=II", obj, (8 + len(payload)) << 16 | opcode) + payload


def _read_string(payload, at):
    (length,) = struct.unpack_from("=I", payload, at)
    text = payload[at + 4:at + 4 + length - 1].decode()
    return text, at + 4 + length + (-length % 4)


class Connection:
    def __init__(self, path):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(10)
        self.sock.connect(path)
        self.buffer = b""

    def send(self, *messages):
        self.sock.sendall(b"".join(messages))

    def events(self):
        """Every event as (object, opcode, payload), as they arrive."""
        while True:
            while len(self.buffer) >= 8:
                obj, word = struct.unpack_from("=II", self.buffer)
                size = word >> 16
                if len(self.buffer) < size:
                    break
                payload = self.buffer[8:size]
                self.buffer = self.buffer[size:]
                if obj == DISPLAY_ID and word & 0xFFFF == 0:
                    _, code = struct.unpack_from("=II", payload)
                    raise RuntimeError("Wayland error %d: %s" % (code, _read_string(payload, 8)[0]))
                yield obj, word & 0xFFFF, payload
            data = self.sock.recv(4096)
            if not data:
                raise RuntimeError("the compositor closed the connection")
            self.buffer += data


def activation_token(path):
    conn = Connection(path)
    conn.send(_message(DISPLAY_ID, 1, struct.pack("=I", REGISTRY_ID)),
              _message(DISPLAY_ID, 0, struct.pack("=I", SYNC_ID)))
    offered = None
    for obj, opcode, payload in conn.events():
        if obj == REGISTRY_ID and opcode == 0:
            (name,) = struct.unpack_from("=I", payload)
            interface, at = _read_string(payload, 4)
            if interface == INTERFACE:
                offered = name
        elif obj == SYNC_ID:
            break
    if offered is None:
        raise RuntimeError("the compositor offers no " + INTERFACE)
    conn.send(_message(REGISTRY_ID, 0, struct.pack("=I", offered) + _string(INTERFACE)
                       + struct.pack("=II", 1, ACTIVATION_ID)),
              _message(ACTIVATION_ID, 1, struct.pack("=I", TOKEN_ID)),
              _message(TOKEN_ID, 3))
    for obj, opcode, payload in conn.events():
        if obj == TOKEN_ID and opcode == 0:
            return _read_string(payload, 0)[0]


if __name__ == "__main__":
    runtime = os.environ["XDG_RUNTIME_DIR"]
    print(activation_token(os.path.join(runtime, os.environ["WAYLAND_DISPLAY"])))
    sys.stdout.flush()

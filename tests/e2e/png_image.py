"""Reads the program's own pictures: 8-bit RGBA PNG files, not interlaced, any row filter."""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


class PngImage:
    def __init__(self, data):
        if not data.startswith(SIGNATURE):
            raise ValueError("not a PNG file")
        at, packed = len(SIGNATURE), b""
        while at < len(data):
            (length,) = struct.unpack(">I", data[at:at + 4])
            kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
            at += 12 + length
            if kind == b"IHDR":
                self.width, self.height, depth, colour, _, _, interlace = struct.unpack(
                    ">IIBBBBB", body)
                if (depth, colour, interlace) != (8, 6, 0):
                    raise ValueError("only 8-bit RGBA PNG files without interlacing are read")
            elif kind == b"IDAT":
                packed += body
        raw = zlib.decompress(packed)
        stride = self.width * 4
        rows, previous = [], bytearray(stride)
        for y in range(self.height):
            start = y * (stride + 1)
            kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
            for i in range(stride):
                left = row[i - 4] if i >= 4 else 0
                up = previous[i]
                corner = previous[i - 4] if i >= 4 else 0
                predictor = (0, left, up, (left + up) // 2, _paeth(left, up, corner))[kind]
                row[i] = (row[i] + predictor) & 0xFF
            rows.append(row)
            previous = row
        self._rows = rows

    def pixel(self, x, y):
        """(r, g, b, a), each 0..255."""
        row = self._rows[y]
        return tuple(row[x * 4:x * 4 + 4])


def load(path):
    with open(path, "rb") as f:
        return PngImage(f.read())

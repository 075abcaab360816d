"""Reads the pixels of an xwd screen dump (ZPixmap, 24 or 32 bits per pixel, as Xvfb gives)."""

import struct

HEADER_FIELDS = 25


class XwdImage:
    def __init__(self, data):
        header = struct.unpack(">25I", data[:HEADER_FIELDS * 4])
        (header_size, version, pixmap_format, _depth, self.width, self.height, _xoffset,
         byte_order, _unit, _bit_order, _pad, self.bits_per_pixel, self.bytes_per_line,
         _visual, red_mask, green_mask, blue_mask, _bits_rgb, _entries, ncolors,
         *_rest) = header
        if version != 7 or pixmap_format != 2:
            raise ValueError(f"unsupported xwd file (version {version}, format {pixmap_format})")
        if self.bits_per_pixel not in (24, 32):
            raise ValueError(f"unsupported {self.bits_per_pixel} bits per pixel")
        self._masks = (red_mask, green_mask, blue_mask)
        self._order = "little" if byte_order == 0 else "big"
        self._pixels = data[header_size + ncolors * 12:]
        needed = self.bytes_per_line * self.height
        if len(self._pixels) < needed:
            raise ValueError(f"xwd pixel data short: {len(self._pixels)} of {needed} bytes")

    @staticmethod
    def _channel(value, mask):
        shift = (mask & -mask).bit_length() - 1
        top = mask >> shift
        return ((value & mask) >> shift) * 255 // top

    def pixel(self, x, y):
        """(r, g, b), each 0..255."""
        size = self.bits_per_pixel // 8
        at = y * self.bytes_per_line + x * size
        value = int.from_bytes(self._pixels[at:at + size], self._order)
        return tuple(self._channel(value, m) for m in self._masks)

    def region(self, x, y, width, height):
        """Every pixel of a rectangle, clipped to the image."""
        for row in range(max(y, 0), min(y + height, self.height)):
            for col in range(max(x, 0), min(x + width, self.width)):
                yield self.pixel(col, row)


def load(path):
    with open(path, "rb") as f:
        return XwdImage(f.read())

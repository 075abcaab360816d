"""A tiny anti-aliased rasteriser and PNG writer, standard library only.

Shapes are point-membership tests in design units; a canvas samples each pixel on a
4 x 4 grid and box-filters the samples, which gives smooth edges without any curve maths.
Colours are blended premultiplied, so translucent layers and the final filter stay correct.
"""

import math
import struct
import zlib

SUPERSAMPLE = 4


def rgba(text, alpha=1.0):
    """'#rrggbb' and an opacity 0..1 as a tuple of floats 0..1."""
    value = int(text.lstrip("#"), 16)
    return ((value >> 16) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0, alpha)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def radial(cx, cy, r, inner, outer):
    """A paint that runs from inner at (cx, cy) to outer at distance r and beyond."""

    def paint(x, y):
        return mix(inner, outer, min(1.0, math.hypot(x - cx, y - cy) / r))

    return paint


def linear(x0, y0, x1, y1, start, end):
    """A paint that runs from start at (x0, y0) to end at (x1, y1), constant outside."""
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def paint(x, y):
        t = ((x - x0) * dx + (y - y0) * dy) / length2
        return mix(start, end, min(1.0, max(0.0, t)))

    return paint


class Shape:
    bbox = (0.0, 0.0, 0.0, 0.0)

    def contains(self, x, y):
        raise NotImplementedError

    def __or__(self, other):
        return Union(self, other)

    def __and__(self, other):
        return Intersect(self, other)

    def __sub__(self, other):
        return Minus(self, other)


class Circle(Shape):
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r2 = cx, cy, r * r
        self.bbox = (cx - r, cy - r, cx + r, cy + r)

    def contains(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        return dx * dx + dy * dy <= self.r2


class Ellipse(Shape):
    """An ellipse with half-axes rx, ry, turned by angle degrees (clockwise on screen)."""

    def __init__(self, cx, cy, rx, ry, angle=0.0):
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry
        a = math.radians(angle)
        self.cos, self.sin = math.cos(a), math.sin(a)
        r = max(rx, ry)
        self.bbox = (cx - r, cy - r, cx + r, cy + r)

    def contains(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        u = (dx * self.cos + dy * self.sin) / self.rx
        v = (-dx * self.sin + dy * self.cos) / self.ry
        return u * u + v * v <= 1.0


class Rect(Shape):
    def __init__(self, x0, y0, x1, y1, radius=0.0):
        self.x0, self.y0, self.x1, self.y1, self.radius = x0, y0, x1, y1, radius
        self.bbox = (x0, y0, x1, y1)

    def contains(self, x, y):
        if not (self.x0 <= x <= self.x1 and self.y0 <= y <= self.y1):
            return False
        r = self.radius
        if r <= 0:
            return True
        dx = max(self.x0 + r - x, 0.0, x - (self.x1 - r))
        dy = max(self.y0 + r - y, 0.0, y - (self.y1 - r))
        return dx * dx + dy * dy <= r * r


class Polygon(Shape):
    """Even-odd filled polygon."""

    def __init__(self, points):
        self.points = list(points)
        xs = [p[0] for p in self.points]
        ys = [p[1] for p in self.points]
        self.bbox = (min(xs), min(ys), max(xs), max(ys))

    def contains(self, x, y):
        inside = False
        pts = self.points
        j = len(pts) - 1
        for i in range(len(pts)):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        return inside


class Segment(Shape):
    """A stroke of the given width with round ends."""

    def __init__(self, x0, y0, x1, y1, width):
        self.x0, self.y0, self.dx, self.dy = x0, y0, x1 - x0, y1 - y0
        self.len2 = self.dx * self.dx + self.dy * self.dy
        self.h2 = (width / 2.0) ** 2
        h = width / 2.0
        self.bbox = (min(x0, x1) - h, min(y0, y1) - h, max(x0, x1) + h, max(y0, y1) + h)

    def contains(self, x, y):
        px, py = x - self.x0, y - self.y0
        t = 0.0 if self.len2 == 0 else max(0.0, min(1.0, (px * self.dx + py * self.dy) / self.len2))
        ex, ey = px - t * self.dx, py - t * self.dy
        return ex * ex + ey * ey <= self.h2


class Arc(Shape):
    """A band of the given width along a circle, from angle a0 to a1 in degrees.

    Angles run clockwise on screen from the 3 o'clock direction.
    """

    def __init__(self, cx, cy, r, width, a0=0.0, a1=360.0):
        self.cx, self.cy = cx, cy
        self.rin2 = (r - width / 2.0) ** 2
        self.rout2 = (r + width / 2.0) ** 2
        self.a0, self.a1 = a0 % 360.0, a1 % 360.0
        self.full = abs(a1 - a0) >= 360.0
        ro = r + width / 2.0
        self.bbox = (cx - ro, cy - ro, cx + ro, cy + ro)

    def contains(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        d2 = dx * dx + dy * dy
        if not (self.rin2 <= d2 <= self.rout2):
            return False
        if self.full:
            return True
        a = math.degrees(math.atan2(dy, dx)) % 360.0
        if self.a0 <= self.a1:
            return self.a0 <= a <= self.a1
        return a >= self.a0 or a <= self.a1


class HalfPlane(Shape):
    """Everything on the side of the line through (px, py) that the normal (nx, ny) points to."""

    def __init__(self, px, py, nx, ny):
        self.px, self.py, self.nx, self.ny = px, py, nx, ny
        self.bbox = (-1e9, -1e9, 1e9, 1e9)

    def contains(self, x, y):
        return (x - self.px) * self.nx + (y - self.py) * self.ny >= 0


class Union(Shape):
    def __init__(self, *shapes):
        self.shapes = shapes
        self.bbox = (
            min(s.bbox[0] for s in shapes),
            min(s.bbox[1] for s in shapes),
            max(s.bbox[2] for s in shapes),
            max(s.bbox[3] for s in shapes),
        )

    def contains(self, x, y):
        return any(s.contains(x, y) for s in self.shapes)


class Intersect(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b
        self.bbox = (
            max(a.bbox[0], b.bbox[0]),
            max(a.bbox[1], b.bbox[1]),
            min(a.bbox[2], b.bbox[2]),
            min(a.bbox[3], b.bbox[3]),
        )

    def contains(self, x, y):
        return self.a.contains(x, y) and self.b.contains(x, y)


class Minus(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b
        self.bbox = a.bbox

    def contains(self, x, y):
        return self.a.contains(x, y) and not self.b.contains(x, y)


def polyline(points, width):
    return Union(*(Segment(*points[i], *points[i + 1], width) for i in range(len(points) - 1)))


def rotated(points, cx, cy, angle):
    """The points turned by angle degrees (clockwise on screen) about (cx, cy)."""
    a = math.radians(angle)
    c, s = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in points]


class Canvas:
    """A square picture of size pixels, drawn in a design space of design x design units."""

    def __init__(self, size, design):
        self.size = size
        self.n = size * SUPERSAMPLE
        self.unit = self.n / design  # samples per design unit
        self.data = [0.0] * (self.n * self.n * 4)

    def fill(self, shape, paint):
        """Paint every sample inside shape; paint is a colour tuple or a function of (x, y)."""
        x0, y0, x1, y1 = shape.bbox
        u = self.unit
        sx0 = max(0, int(math.floor(x0 * u)))
        sy0 = max(0, int(math.floor(y0 * u)))
        sx1 = min(self.n, int(math.ceil(x1 * u)) + 1)
        sy1 = min(self.n, int(math.ceil(y1 * u)) + 1)
        fixed = None if callable(paint) else paint
        data = self.data
        for sy in range(sy0, sy1):
            y = (sy + 0.5) / u
            row = sy * self.n
            for sx in range(sx0, sx1):
                x = (sx + 0.5) / u
                if not shape.contains(x, y):
                    continue
                r, g, b, a = fixed if fixed else paint(x, y)
                k = (row + sx) * 4
                keep = 1.0 - a
                data[k] = r * a + data[k] * keep
                data[k + 1] = g * a + data[k + 1] * keep
                data[k + 2] = b * a + data[k + 2] * keep
                data[k + 3] = a + data[k + 3] * keep

    def pixels(self):
        """Box-filtered straight-alpha RGBA bytes, row by row."""
        out = bytearray(self.size * self.size * 4)
        area = SUPERSAMPLE * SUPERSAMPLE
        for py in range(self.size):
            for px in range(self.size):
                acc = [0.0, 0.0, 0.0, 0.0]
                for sy in range(py * SUPERSAMPLE, (py + 1) * SUPERSAMPLE):
                    base = (sy * self.n + px * SUPERSAMPLE) * 4
                    for k in range(base, base + SUPERSAMPLE * 4, 4):
                        acc[0] += self.data[k]
                        acc[1] += self.data[k + 1]
                        acc[2] += self.data[k + 2]
                        acc[3] += self.data[k + 3]
                a = acc[3] / area
                o = (py * self.size + px) * 4
                if a > 0:
                    for c in range(3):
                        out[o + c] = min(255, int(round(acc[c] / acc[3] * 255)))
                out[o + 3] = int(round(a * 255))
        return bytes(out)


def png_bytes(width, height, rgba_bytes):
    """An 8-bit RGBA PNG of the given pixels; the same pixels always give the same bytes."""

    def chunk(kind, body):
        crc = struct.pack(">I", zlib.crc32(kind + body))
        return struct.pack(">I", len(body)) + kind + body + crc

    stride = width * 4
    raw = b"".join(b"\x00" + rgba_bytes[y * stride : (y + 1) * stride] for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", header)
        + chunk(b"IDAT", zlib.compress(raw, 9))
        + chunk(b"IEND", b"")
    )

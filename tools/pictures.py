"""The program's icons and pictures, each drawn on a raster.Canvas."""

import math

from raster import (
    Arc,
    Canvas,
    Circle,
    Ellipse,
    HalfPlane,
    Polygon,
    Rect,
    Segment,
    linear,
    mix,
    polyline,
    radial,
    rgba,
    rotated,
)

INK = rgba("#1c2230")
WHITE = rgba("#ffffff")
PAPER = rgba("#fbfaf4")

# The three alarm colours, from the farthest approach band to the nearest.
ALARM_COLOURS = {
    "green": rgba("#008000"),
    "olive": rgba("#808000"),
    "red": rgba("#d40000"),
}


def outlined(canvas, shape, paint, inner, outline=INK):
    """Fill shape in the outline colour, then inner (the same shape shrunk) in paint."""
    canvas.fill(shape, outline)
    canvas.fill(inner, paint)


# --- application icon: a clock face in deep space, ringed by an orbit ---------------------------


def app_icon(size):
    c = Canvas(size, 32)
    detailed = size >= 32
    c.fill(Circle(16, 16, 15.2), rgba("#c99416"))
    c.fill(Circle(16, 16, 14.0), rgba("#ffd25a"))
    c.fill(
        Circle(16, 16, 12.6),
        radial(13, 12, 15, rgba("#26448c"), rgba("#0a1330")),
    )
    if detailed:
        for x, y, r in ((9.0, 20.5, 0.55), (22.5, 9.5, 0.5), (21.0, 23.0, 0.45), (10.5, 9.0, 0.4)):
            c.fill(Circle(x, y, r), rgba("#dfe8ff", 0.9))
    # hour marks at 12, 3, 6 and 9
    mark = 1.6 if detailed else 2.0
    for angle in (0, 90, 180, 270):
        a = math.radians(angle)
        x0, y0 = 16 + math.sin(a) * 11.6, 16 - math.cos(a) * 11.6
        x1, y1 = 16 + math.sin(a) * (11.6 - mark * 1.6), 16 - math.cos(a) * (11.6 - mark * 1.6)
        c.fill(Segment(x0, y0, x1, y1, mark), rgba("#9fd8ff"))
    # an orbit sweeping round the face, with its planet
    if detailed:
        orbit = Ellipse(16, 16, 15.5, 5.6, -28) - Ellipse(16, 16, 14.0, 4.3, -28)
        c.fill(orbit & HalfPlane(16, 16, 0.47, 0.88), rgba("#6fe0ff"))
    hand = 2.2 if detailed else 2.8
    c.fill(Segment(16, 16, 10.6, 10.2, hand + 0.2), WHITE)  # hour hand towards ten
    c.fill(Segment(16, 16, 16.0, 5.6, hand - 0.5), WHITE)  # minute hand at twelve
    if detailed:
        c.fill(Segment(16, 16, 21.5, 20.4, 1.1), rgba("#ff6a3d"))  # seconds
    c.fill(Circle(16, 16, 1.9), rgba("#ffd25a"))
    if detailed:
        px, py = 16 + 14.7 * math.cos(math.radians(-208)), 16 + 14.7 * math.sin(math.radians(-208))
        c.fill(Circle(px, py, 3.3), INK)
        c.fill(Circle(px, py, 2.5), radial(px - 0.8, py - 0.8, 3, rgba("#b4f2ff"), rgba("#2a9fd0")))
    return c


# --- alarm icons: one alarm clock, three colours ------------------------------------------------


def alarm_icon(colour, scale=1):
    c = Canvas(32 * scale, 32)
    light = mix(colour, WHITE, 0.45)
    # legs, then the bells behind the body
    c.fill(Segment(9.5, 26.0, 6.0, 30.0, 2.8), INK)
    c.fill(Segment(22.5, 26.0, 26.0, 30.0, 2.8), INK)
    for bx, nx in ((7.0, -1.0), (25.0, 1.0)):
        bell = Circle(bx, 7.0, 6.0) & HalfPlane(bx - nx * 1.2, 8.2, nx * 0.7, -0.72)
        c.fill(bell, INK)
        inner = Circle(bx, 7.0, 4.8) & HalfPlane(bx - nx * 0.6, 7.6, nx * 0.7, -0.72)
        c.fill(inner, colour)
    c.fill(Segment(16, 5.5, 16, 2.6, 2.4), INK)
    c.fill(Rect(12.8, 1.2, 19.2, 3.4, 1.1), INK)
    # body: dark edge, coloured case, pale face
    c.fill(Circle(16, 18, 13.0), INK)
    c.fill(Circle(16, 18, 11.9), colour)
    c.fill(Arc(16, 18, 10.6, 1.2, 200, 280), mix(light, WHITE, 0.3))
    c.fill(Circle(16, 18, 8.4), INK)
    c.fill(Circle(16, 18, 7.6), PAPER)
    for angle in (0, 90, 180, 270):
        a = math.radians(angle)
        c.fill(
            Segment(
                16 + math.sin(a) * 6.9,
                18 - math.cos(a) * 6.9,
                16 + math.sin(a) * 5.6,
                18 - math.cos(a) * 5.6,
                1.2,
            ),
            INK,
        )
    c.fill(Segment(16, 18, 16, 12.6, 1.7), INK)
    c.fill(Segment(16, 18, 20.2, 20.4, 1.7), INK)
    c.fill(Circle(16, 18, 1.4), colour)
    return c


# --- small glyphs for the bar's button and the menus ----------------------------------------------


def options_glyph(scale=1):
    """A gear, black on transparent."""
    c = Canvas(12 * scale, 12)
    tooth = [(5.15, 0.6), (6.85, 0.6), (7.1, 3.0), (4.9, 3.0)]
    teeth = [Polygon(rotated(tooth, 6, 6, k * 45)) for k in range(8)]
    gear = Circle(6, 6, 4.0)
    for t in teeth:
        gear = gear | t
    c.fill(gear - Circle(6, 6, 1.6), rgba("#000000"))
    return c


def close_glyph(scale=1):
    """A small cross in dark red."""
    c = Canvas(12 * scale, 12)
    red = rgba("#b01c1c")
    c.fill(Segment(3.0, 3.0, 9.0, 9.0, 2.2), red)
    c.fill(Segment(9.0, 3.0, 3.0, 9.0, 2.2), red)
    return c


# --- news pictures (16 x 16) ----------------------------------------------------------------------


def news_newspaper(scale=1):
    c = Canvas(16 * scale, 16)
    outlined(c, Rect(1.0, 2.0, 15.0, 14.0, 1.0), PAPER, Rect(2.0, 3.0, 14.0, 13.0, 0.4))
    c.fill(Rect(3.0, 4.2, 13.0, 6.2), INK)
    for y in (8.0, 10.0, 12.0):
        c.fill(Segment(3.4, y, 7.6, y, 0.9), rgba("#7c8492"))
    c.fill(Rect(9.0, 7.4, 13.0, 12.4), rgba("#3f7fd0"))
    return c


def news_megaphone(scale=1):
    c = Canvas(16 * scale, 16)
    horn = Polygon([(2.0, 6.0), (9.5, 2.5), (9.5, 13.5), (2.0, 10.0)])
    c.fill(horn, INK)
    c.fill(Polygon([(3.0, 6.7), (8.5, 4.1), (8.5, 11.9), (3.0, 9.3)]), rgba("#e8552d"))
    c.fill(Rect(0.8, 5.8, 3.2, 10.2, 0.6), INK)
    c.fill(Segment(5.2, 10.5, 6.4, 14.0, 1.8), INK)
    wave = rgba("#e8552d")
    c.fill(Arc(9.0, 8.0, 3.6, 1.2, -40, 40), wave)
    c.fill(Arc(9.0, 8.0, 6.0, 1.2, -40, 40), wave)
    return c


def news_antenna(scale=1):
    c = Canvas(16 * scale, 16)
    c.fill(polyline([(4.5, 15.0), (8.0, 5.5), (11.5, 15.0)], 1.4), INK)
    c.fill(Segment(5.6, 12.0, 10.4, 12.0, 1.1), INK)
    c.fill(Segment(6.7, 9.0, 9.3, 9.0, 1.0), INK)
    c.fill(Circle(8.0, 4.6, 1.8), rgba("#d8262a"))
    blue = rgba("#2a7de1")
    for r in (3.6, 6.2):
        c.fill(Arc(8.0, 4.6, r, 1.2, 145, 215), blue)
        c.fill(Arc(8.0, 4.6, r, 1.2, -35, 35), blue)
    return c


def news_scroll(scale=1):
    c = Canvas(16 * scale, 16)
    parchment = rgba("#f1d9a0")
    outlined(c, Rect(3.0, 2.5, 13.0, 13.5), parchment, Rect(4.0, 3.5, 12.0, 12.5))
    for y in (2.8, 13.2):
        c.fill(Rect(1.5, y - 1.8, 14.5, y + 1.8, 1.8), INK)
        c.fill(Rect(2.4, y - 0.9, 13.6, y + 0.9, 0.9), rgba("#c99a4a"))
    for y in (6.0, 8.0, 10.0):
        c.fill(Segment(5.2, y, 10.8, y, 0.9), rgba("#8a6a30"))
    return c


def news_envelope(scale=1):
    c = Canvas(16 * scale, 16)
    outlined(c, Rect(1.0, 3.5, 15.0, 12.5, 1.0), rgba("#dcecff"), Rect(2.0, 4.5, 14.0, 11.5, 0.3))
    c.fill(polyline([(2.0, 4.8), (8.0, 9.2), (14.0, 4.8)], 1.2), INK)
    c.fill(Circle(12.0, 11.5, 2.6), INK)
    c.fill(Circle(12.0, 11.5, 1.9), rgba("#e0332b"))
    return c


def news_pencil(scale=1):
    c = Canvas(16 * scale, 16)
    body = [(10.5, 1.5), (14.5, 5.5), (5.5, 14.5), (1.5, 10.5)]
    c.fill(Polygon(body), INK)
    c.fill(Polygon([(10.5, 2.9), (13.1, 5.5), (5.5, 13.1), (2.9, 10.5)]), rgba("#f5c02a"))
    c.fill(Polygon([(10.5, 1.5), (14.5, 5.5), (12.6, 7.4), (8.6, 3.4)]), INK)
    c.fill(Polygon([(10.5, 2.9), (13.1, 5.5), (12.4, 6.2), (9.8, 3.6)]), rgba("#f07e9a"))
    c.fill(Polygon([(1.5, 10.5), (5.5, 14.5), (0.6, 15.4)]), rgba("#f2dcb0"))
    c.fill(Polygon([(0.6, 15.4), (1.0, 13.4), (2.6, 15.0)]), INK)
    c.fill(Segment(1.5, 10.5, 5.5, 14.5, 0.8), INK)
    return c


def news_archive(scale=1):
    c = Canvas(16 * scale, 16)
    brown, lid = rgba("#b57a3c"), rgba("#d49a58")
    outlined(c, Rect(2.0, 6.0, 14.0, 14.5, 0.8), brown, Rect(3.0, 7.0, 13.0, 13.5))
    outlined(c, Rect(1.0, 2.5, 15.0, 6.8, 0.8), lid, Rect(2.0, 3.5, 14.0, 5.8))
    outlined(c, Rect(5.5, 8.2, 10.5, 10.8, 0.5), PAPER, Rect(6.3, 9.0, 9.7, 10.0))
    return c


NEWS_PICTURES = [
    news_newspaper,
    news_megaphone,
    news_antenna,
    news_scroll,
    news_envelope,
    news_pencil,
    news_archive,
]


# --- event pictures of the pop-up (32 x 32, seen on a light dialog surface) ----------------------


def building_picture(scale=1):
    c = Canvas(32 * scale, 32)
    # a crane behind the tower
    crane = rgba("#f29a0e")
    c.fill(Segment(25.0, 30.0, 25.0, 4.0, 2.0), crane)
    c.fill(Segment(14.0, 4.0, 30.5, 4.0, 1.6), crane)
    c.fill(Segment(25.0, 8.0, 29.0, 4.0, 1.0), crane)
    c.fill(Segment(17.0, 4.0, 17.0, 9.5, 0.6), INK)
    c.fill(Rect(15.6, 9.5, 18.4, 11.3), INK)
    # the tower with lit windows
    outlined(c, Rect(4.0, 10.0, 20.0, 30.5), linear(4, 0, 20, 0, rgba("#7d8ea8"), rgba("#4e5d76")),
             Rect(5.2, 11.2, 18.8, 30.5))
    lit, dark = rgba("#ffe27a"), rgba("#2b3444")
    for row in range(5):
        for col in range(3):
            on = (row * 3 + col) % 4 != 1
            x, y = 6.6 + col * 4.2, 13.0 + row * 3.4
            c.fill(Rect(x, y, x + 2.6, y + 2.0), lit if on else dark)
    c.fill(Rect(10.4, 27.0, 13.6, 30.5), dark)
    c.fill(Rect(0.5, 30.0, 31.5, 31.8, 0.6), INK)
    return c


def planet_picture(scale=1):
    c = Canvas(32 * scale, 32)
    tilt = -20
    ring = Ellipse(16, 16, 15.6, 5.0, tilt) - Ellipse(16, 16, 11.8, 3.0, tilt)
    edge = Ellipse(16, 16, 16.0, 5.4, tilt) - Ellipse(16, 16, 11.4, 2.6, tilt)
    a = math.radians(tilt)
    back = HalfPlane(16, 16, math.sin(a), -math.cos(a))
    front = HalfPlane(16, 16, -math.sin(a), math.cos(a))
    band = rgba("#e2c27e")
    c.fill(edge & back, INK)
    c.fill(ring & back, band)
    c.fill(Circle(16, 16, 10.4), INK)
    c.fill(Circle(16, 16, 9.6), radial(12.5, 12.0, 13, rgba("#8fe0c8"), rgba("#1f6e8c")))
    c.fill(Ellipse(13.5, 17.5, 3.6, 2.0, 30) & Circle(16, 16, 9.6), rgba("#3f9a5a", 0.85))
    c.fill(Ellipse(19.5, 12.0, 2.6, 1.4, -10) & Circle(16, 16, 9.6), rgba("#3f9a5a", 0.85))
    c.fill(edge & front, INK)
    c.fill(ring & front, band)
    c.fill((Ellipse(16, 16, 14.0, 4.0, tilt) - Ellipse(16, 16, 13.3, 3.5, tilt)) & front,
           rgba("#b08a48"))
    return c


def starbase_picture(scale=1):
    c = Canvas(32 * scale, 32)
    panel, grid = rgba("#1f4fa8"), rgba("#8fb8ff")
    c.fill(Rect(2.0, 15.0, 30.0, 17.0), INK)
    for x0 in (1.0, 22.0):
        outlined(c, Rect(x0, 9.0, x0 + 9.0, 23.0, 0.6), panel, Rect(x0 + 0.9, 9.9, x0 + 8.1, 22.1))
        c.fill(Segment(x0 + 4.5, 10.0, x0 + 4.5, 22.0, 0.5), grid)
        for y in (13.5, 18.5):
            c.fill(Segment(x0 + 1.0, y, x0 + 8.0, y, 0.5), grid)
    # the habitat ring round the hub
    c.fill(Arc(16, 16, 7.6, 3.6), INK)
    c.fill(Arc(16, 16, 7.6, 2.2), linear(9, 9, 23, 23, rgba("#e6ebf2"), rgba("#8894a6")))
    for angle in (45, 135, 225, 315):
        a = math.radians(angle)
        c.fill(Segment(16, 16, 16 + math.cos(a) * 6.0, 16 + math.sin(a) * 6.0, 1.1), INK)
    c.fill(Circle(16, 16, 3.4), INK)
    c.fill(Circle(16, 16, 2.6), radial(15, 15, 3, rgba("#ffffff"), rgba("#a8b4c4")))
    c.fill(Circle(16, 16, 1.0), rgba("#ff5a3a"))
    c.fill(Segment(16, 5.0, 16, 1.2, 0.8), INK)
    c.fill(Circle(16, 1.4, 0.9), rgba("#ff5a3a"))
    return c


def ematter_picture(scale=1):
    c = Canvas(32 * scale, 32)
    c.fill(Circle(16, 16, 15.5), radial(16, 16, 15.5, rgba("#c45cff", 0.55), rgba("#c45cff", 0.0)))
    gem = [(16.0, 3.0), (24.5, 10.5), (21.5, 27.5), (10.5, 27.5), (7.5, 10.5)]
    c.fill(Polygon(gem), INK)
    inner = [(16.0, 4.8), (23.0, 11.0), (20.4, 26.2), (11.6, 26.2), (9.0, 11.0)]
    c.fill(Polygon(inner), linear(10, 6, 22, 26, rgba("#f0c4ff"), rgba("#6a1fb0")))
    facet = rgba("#ffffff", 0.35)
    c.fill(Polygon([(16.0, 4.8), (9.0, 11.0), (13.0, 12.2)]), facet)
    c.fill(Polygon([(13.0, 12.2), (19.0, 12.2), (16.0, 24.0)]), rgba("#ffffff", 0.22))
    c.fill(polyline([(9.0, 11.0), (13.0, 12.2), (19.0, 12.2), (23.0, 11.0)], 0.6), rgba("#3a0a66"))
    c.fill(polyline([(13.0, 12.2), (16.0, 26.0), (19.0, 12.2)], 0.6), rgba("#3a0a66"))
    spark = rgba("#ffffff")
    for x, y, r in ((24.5, 5.5, 2.6), (6.2, 23.2, 2.3)):
        c.fill(Polygon([(x, y - r), (x + r * 0.28, y), (x, y + r), (x - r * 0.28, y)]), spark)
        c.fill(Polygon([(x - r, y), (x, y - r * 0.28), (x + r, y), (x, y + r * 0.28)]), spark)
    return c

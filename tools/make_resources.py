#!/usr/bin/env python3
"""Writes the program's pictures and alert clip into resources/.

Run from anywhere: python3 tools/make_resources.py [--out DIR] [--preview FILE.png]
The output is the same on every run, so regenerated files show up in version control only
when a drawing changes. --preview also writes an enlarged contact sheet of every picture on a
light and a dark background, for looking at them.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pictures  # noqa: E402
import sonar  # noqa: E402
from raster import png_bytes  # noqa: E402


def picture_table():
    """(resource file, drawing function) for every picture the program carries. Each picture of
    the windows also comes at twice its size, as NAME@2x.png, for screens scaled to 200 %; the
    application icon comes in the sizes of the desktop's icon theme."""
    table = [
        ("icons/app-16.png", lambda: pictures.app_icon(16)),
        ("icons/app.png", lambda: pictures.app_icon(32)),
        ("icons/app@2x.png", lambda: pictures.app_icon(64)),
        ("icons/app-48.png", lambda: pictures.app_icon(48)),
        ("icons/app-128.png", lambda: pictures.app_icon(128)),
        ("icons/app-256.png", lambda: pictures.app_icon(256)),
    ]
    scalable = []
    for name, colour in pictures.ALARM_COLOURS.items():
        scalable.append((f"icons/alarm_{name}", lambda scale, colour=colour: pictures.alarm_icon(colour, scale)))
    scalable.append(("icons/options", pictures.options_glyph))
    scalable.append(("icons/close_menu", pictures.close_glyph))
    for number, draw in enumerate(pictures.NEWS_PICTURES, start=1):
        scalable.append((f"icons/news{number}", draw))
    scalable += [
        ("popup/building", pictures.building_picture),
        ("popup/planet", pictures.planet_picture),
        ("popup/starbase", pictures.starbase_picture),
        ("popup/ematter", pictures.ematter_picture),
    ]
    for stem, draw in scalable:
        table.append((f"{stem}.png", lambda draw=draw: draw(1)))
        table.append((f"{stem}@2x.png", lambda draw=draw: draw(2)))
    return table


# The icon theme's large sizes would not fit the contact sheet's cells.
PREVIEW_LARGEST = 64


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def contact_sheet(images, columns=4, view=144):
    """A grid of the pictures, each shown small and enlarged, on light grey and on dark."""
    backgrounds = [(240, 240, 240), (40, 44, 52)]
    cell_w, cell_h = 2 * (PREVIEW_LARGEST + view + 12), view + 8
    rows = (len(images) + columns - 1) // columns
    width, height = cell_w * columns, cell_h * rows
    sheet = bytearray(width * height * 4)
    for number, (size, pixels) in enumerate(images):
        top, left = (number // columns) * cell_h, (number % columns) * cell_w
        for half, bg in enumerate(backgrounds):
            x0 = left + half * cell_w // 2
            for y in range(cell_h):
                o = ((top + y) * width + x0) * 4
                sheet[o : o + cell_w // 2 * 4] = bytes((*bg, 255)) * (cell_w // 2)
            zoom = view // size
            for scale, ox in ((1, 4), (zoom, PREVIEW_LARGEST + 8)):
                for y in range(size * scale):
                    for x in range(size * scale):
                        i = ((y // scale) * size + x // scale) * 4
                        a = pixels[i + 3] / 255.0
                        o = ((top + 4 + y) * width + x0 + ox + x) * 4
                        for k in range(3):
                            sheet[o + k] = int(round(pixels[i + k] * a + bg[k] * (1 - a)))
                        sheet[o + 3] = 255
    return png_bytes(width, height, bytes(sheet))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(root, "resources"))
    parser.add_argument("--preview", help="also write an enlarged contact sheet to this PNG file")
    args = parser.parse_args()

    previews = []
    for name, draw in picture_table():
        canvas = draw()
        pixels = canvas.pixels()
        write(os.path.join(args.out, name), png_bytes(canvas.size, canvas.size, pixels))
        if canvas.size <= PREVIEW_LARGEST:
            previews.append((canvas.size, pixels))
    write(os.path.join(args.out, "sonar.wav"), sonar.wav_bytes())
    if args.preview:
        write(args.preview, contact_sheet(previews))


if __name__ == "__main__":
    main()

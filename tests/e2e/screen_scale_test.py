"""On a screen scaled to 200 % (QT_SCALE_FACTOR=2) every window keeps its layout: its size and
every text and picture in it are twice as large as at 100 %, no text is cut off at the edge of
its control, and the pictures come from their drawings at twice the size rather than enlarged.
The windows come from the window gallery, each with a report of where its texts and pictures
lie; the real program is checked for its size. A new window is one more line in WINDOWS."""

import collections
import json
import os
import re
import select
import subprocess
import time

import e2e_case
import png_image
import xsession

GALLERY = os.environ.get("DUDI_WINDOW_GALLERY", "")
RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")

# Gallery name, the window's title, and the drawing behind each picture it shows.
WINDOWS = [
    ("bar", r"Korvan Clock - Dudiraridav 1\.5\.8", {"optbtn": "icons/options"}),
    ("popup", r"Form3_popup", {"bild": "popup/building"}),
    ("about", r"About:", {}),
    ("debug", r"debug_window", {}),
    ("options", r"Options:", {}),
    ("fund", r"Brindlewick Korvan Fund Analyzer 0\.1\.0", {}),
    ("ap", r"Brindlewicks Ap-Calculator 1\.2", {}),
    ("cloak", r"Cloaking Calculator", {}),
    ("overskill", r"Overskilling Calculator", {}),
    ("sync", r"QTX Sync", {}),
]

# A pixel is ink when it stands this far (Euclidean, 0..441) from the control's background.
INK_CONTRAST = 150
# The texts' extent at 200 %, halved, may differ this much from 100 % as hinting falls
# differently: a fraction of the extent, or a few pixels for short texts.
EXTENT_TOLERANCE = 0.15
EXTENT_SLACK = 3
# Mean difference per channel (0..255) that a picture may have from its drawing.
PICTURE_TOLERANCE = 12
# How far a picture may sit from the place the report gives, in screen pixels either way.
PICTURE_SEARCH = 2


class Shot:
    """A window's own area in a screenshot, with the gallery's report of it."""

    def __init__(self, image, origin, scale, report):
        self.image, self.origin, self.scale, self.report = image, origin, scale, report

    def pixel(self, x, y):
        return self.image.pixel(self.origin[0] + x, self.origin[1] + y)

    def region(self, rect):
        """The pixels of a rectangle in the window's logical coordinates, row by row."""
        x, y, w, h = (v * self.scale for v in rect)
        return [[self.pixel(x + i, y + j) for i in range(w)] for j in range(h)]


def distance(a, b):
    return sum((p - q) ** 2 for p, q in zip(a, b)) ** 0.5


def ink_box(rows):
    """Background (the commonest colour) and the bounding box (left, top, right, bottom,
    inclusive) of the ink; None when there is no ink."""
    background = collections.Counter(p for row in rows for p in row).most_common(1)[0][0]
    xs, ys = [], []
    for y, row in enumerate(rows):
        for x, p in enumerate(row):
            if distance(p, background) >= INK_CONTRAST:
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return min(xs), min(ys), max(xs), max(ys)


def composite(picture, background, scale_up=1):
    """The picture over a plain background, each pixel repeated scale_up times each way."""
    out = []
    for y in range(picture.height * scale_up):
        row = []
        for x in range(picture.width * scale_up):
            r, g, b, a = picture.pixel(x // scale_up, y // scale_up)
            row.append(tuple(round(c * a / 255 + k * (255 - a) / 255)
                             for c, k in zip((r, g, b), background)))
        out.append(row)
    return out


def mean_difference(shot, left, top, expected):
    total = count = 0
    for j, row in enumerate(expected):
        for i, want in enumerate(row):
            got = shot.pixel(left + i, top + j)
            total += sum(abs(p - q) for p, q in zip(got, want))
            count += 3
    return total / count


def best_match(shot, left, top, expected):
    return min(mean_difference(shot, left + dx, top + dy, expected)
               for dx in range(-PICTURE_SEARCH, PICTURE_SEARCH + 1)
               for dy in range(-PICTURE_SEARCH, PICTURE_SEARCH + 1))


class ScreenScaleTest(e2e_case.EndToEndCase):
    def shoot(self, s, name, title, scale):
        """Shows the gallery's window at a screen scale; returns its Shot once it reported."""
        env = dict(s.env, QT_SCALE_FACTOR=str(scale))
        proc = subprocess.Popen([GALLERY, name], env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True)
        try:
            ready, _, _ = select.select([proc.stdout], [], [],
                                        xsession.scaled(xsession.DEFAULT_WAIT))
            line = proc.stdout.readline() if ready else ""
            self.assertTrue(line, f"no report from the gallery's {name} at {scale}")
            report = json.loads(line)
            self.assertEqual(report["title"], re.sub(r"\\(.)", r"\1", title))
            window = s.wait_window(f"^{title}$")
            x, y, width, height = s.geometry(window)
            self.assertEqual((width, height), tuple(v * scale for v in report["size"]),
                             f"{name}: size on the screen at {scale}")
            return Shot(s.screenshot(), (x, y), scale, report)
        finally:
            proc.terminate()
            proc.wait(timeout=xsession.scaled(5))
            proc.stdout.close()
            # The next window of the same title must not find this one still mapped.
            xsession.poll(f"the {name} window gone",
                          lambda: not s.find_windows(f"^{title}$"), timeout=5)

    def test_every_window_keeps_its_layout_at_twice_the_scale(self):
        s = self.session()
        for name, title, drawings in WINDOWS:
            with self.subTest(window=name):
                small = self.shoot(s, name, title, 1)
                large = self.shoot(s, name, title, 2)
                self.assertEqual(large.report["ratio"], 2)
                self.assertEqual(large.report["texts"], small.report["texts"],
                                 "text places in logical coordinates")
                self.check_texts(name, small, large)
                self.check_pictures(name, large, drawings)

    def check_texts(self, name, small, large):
        self.assertTrue(large.report["texts"], f"{name} reports no text")
        for text in large.report["texts"]:
            where = f"{name}.{text['name']}"
            small_box = ink_box(small.region(text["rect"]))
            large_rows = large.region(text["rect"])
            large_box = ink_box(large_rows)
            self.assertIsNotNone(large_box, f"{where}: no text drawn at 200 %")
            self.assertIsNotNone(small_box, f"{where}: no text drawn at 100 %")
            if not text["area"]:
                for box, shot in ((small_box, small), (large_box, large)):
                    self.assertFalse(self.cut_off(box, text, shot),
                                     f"{where}: text runs into the edge of its control at "
                                     f"{shot.scale * 100} % (ink {box} in {text['rect']})")
            for axis, (start, end) in (("width", (0, 2)), ("height", (1, 3))):
                small_extent = small_box[end] - small_box[start] + 1
                large_extent = (large_box[end] - large_box[start] + 1) / 2
                allowed = max(EXTENT_SLACK, EXTENT_TOLERANCE * small_extent)
                self.assertLessEqual(abs(large_extent - small_extent), allowed,
                                     f"{where}: text {axis} {small_extent} at 100 %, "
                                     f"{large_extent} (halved) at 200 %")

    @staticmethod
    def cut_off(box, text, shot):
        """Whether the ink runs into the last column or row of the control on a side the text
        does not start from."""
        left, _top, right, bottom = box
        last_x, last_y = text["rect"][2] * shot.scale - 1, text["rect"][3] * shot.scale - 1
        ends = {"left": right >= last_x, "right": left <= 0,
                "center": left <= 0 or right >= last_x}[text["align"]]
        return ends or bottom >= last_y

    def check_pictures(self, name, large, drawings):
        shown = {p["name"]: p["rect"] for p in large.report["pictures"]}
        self.assertEqual(set(shown), set(drawings), f"{name}: pictures with a known drawing")
        for picture, stem in drawings.items():
            x, y, width, height = (v * 2 for v in shown[picture])
            background = large.pixel(x, y)
            small = png_image.load(os.path.join(RESOURCES, stem + ".png"))
            sharp = png_image.load(os.path.join(RESOURCES, stem + "@2x.png"))
            self.assertEqual((sharp.width, sharp.height), (width, height))
            from_sharp = best_match(large, x, y, composite(sharp, background))
            from_small = best_match(large, x, y, composite(small, background, 2))
            self.assertLess(from_sharp, PICTURE_TOLERANCE,
                            f"{name}.{picture}: differs from {stem}@2x.png")
            self.assertLess(from_sharp, from_small,
                            f"{name}.{picture}: looks like {stem}.png enlarged")

    def test_program_window_is_twice_its_size(self):
        s = self.session()
        s.env["QT_SCALE_FACTOR"] = "2"
        proc = s.start_program()
        window = s.wait_window(e2e_case.TITLE)
        _x, _y, width, height = s.geometry(window)
        self.assertEqual((width, height), (2 * 390, 2 * 15))
        self.assertExitsCleanly(s, proc)


if __name__ == "__main__":
    e2e_case.main()

"""Under openbox every window's title bar shows its caption whole, at a screen scale of 100 %
and of 200 %: the caption's pixels in the window's title bar are the same as in the title bar
of a window far wider than any caption (openbox shortens a caption that does not fit by
putting "..." in its middle). The windows come from the window gallery."""

import os
import select
import subprocess

import e2e_case
import xsession

GALLERY = os.environ.get("DUDI_WINDOW_GALLERY", "")

# Gallery name and caption of every window that has a title bar.
WINDOWS = [
    ("ap", "Brindlewicks Ap-Calculator 1.2"),
    ("cloak", "Cloaking Calculator"),
    ("overskill", "Overskilling Calculator"),
    ("sync", "QTX Sync"),
    ("error", "Dudiraridav"),
    ("notice", "Dudiraridav"),
    ("options", "Options:"),
    ("about", "About:"),
    ("debug", "debug_window"),
    ("fund", "Brindlewick Korvan Fund Analyzer 0.1.0"),
]

# Openbox's default theme draws an active window's caption in pure white; nothing else in
# its title bar is.
CAPTION_INK = (255, 255, 255)


def exact(title):
    return "^" + "".join("\\" + c if not c.isalnum() and c != " " else c for c in title) + "$"


class WindowTitlesTest(e2e_case.EndToEndCase):
    def caption_ink(self, s, window):
        """The caption's pixels in the window's title bar, relative to their top left corner."""
        x, y, width, _height = s.geometry(window)
        left, right, top, _bottom = s.frame_extents(window)
        image = s.screenshot()
        ink = {(i, j) for j in range(y - top, y) for i in range(x - left, x + width + right)
               if tuple(image.pixel(i, j)[:3]) == CAPTION_INK}
        self.assertTrue(ink, "no caption drawn")
        x0, y0 = min(i for i, _ in ink), min(j for _, j in ink)
        return {(i - x0, j - y0) for i, j in ink}, width

    def reference(self, s, title):
        """The caption's pixels in the title bar of a window 1000 pixels wide."""
        proc = subprocess.Popen(["xmessage", "-title", title, "-geometry", "1000x40+0+0", "x"],
                                env=s.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            window = s.wait_window(exact(title))
            self.settle_active(s, window)
            ink, _ = self.caption_ink(s, window)
            return ink
        finally:
            proc.terminate()
            proc.wait(timeout=5)
            xsession.poll("the reference window gone", lambda: not s.find_windows(exact(title)),
                          timeout=5)

    def settle_active(self, s, window):
        s.run(["xdotool", "windowactivate", "--sync", str(window)], check=False)
        self.settle("the active window", lambda: s.run(["xdotool", "getactivewindow"],
                                                       check=False).strip(), str(window))

    def shown(self, s, name, title, scale):
        env = dict(s.env, QT_SCALE_FACTOR=str(scale))
        proc = subprocess.Popen([GALLERY, name], env=env, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True)
        try:
            ready, _, _ = select.select([proc.stdout], [], [], xsession.DEFAULT_WAIT)
            self.assertTrue(ready and proc.stdout.readline(), f"no report from {name}")
            window = s.wait_window(exact(title))
            self.settle_active(s, window)
            return self.caption_ink(s, window)
        finally:
            proc.terminate()
            proc.wait(timeout=5)
            proc.stdout.close()
            xsession.poll(f"the {name} window gone", lambda: not s.find_windows(exact(title)),
                          timeout=5)

    def test_every_caption_is_shown_whole(self):
        self.assertTrue(GALLERY, "DUDI_WINDOW_GALLERY names the window gallery")
        s = self.session()
        for name, title in WINDOWS:
            whole = self.reference(s, title)
            for scale in (1, 2):
                with self.subTest(window=name, scale=scale):
                    ink, width = self.shown(s, name, title, scale)
                    self.assertEqual(ink, whole, f"{name} at {scale * 100} %, {width} pixels "
                                                 f"wide: its caption is shortened")


if __name__ == "__main__":
    e2e_case.main()

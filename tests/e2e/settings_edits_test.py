"""A settings file edited by hand: what the registry editor accepts is read, a line that does
not read costs that line only, and the user is told once, with the file as it was kept in a
copy that a later bad start does not overwrite."""

import os

import e2e_case
import reg_file
import xsession

ROOT = "[HKEY_CURRENT_USER\\SOFTWARE\\Brindlewick\\dudiraridav\\"
NOTICE = r"^Dudiraridav$"
DEFAULT_WIDTH = 390
ALL_PANELS_WIDTH = 575


def regedit4(*lines, header="REGEDIT4"):
    return ("\r\n".join(([header] if header else []) + list(lines)) + "\r\n").encode()


def keyed(group, value_line):
    return [ROOT + group + "]", value_line]


POSITION = keyed("left", '"left"=dword:12c') + keyed("top", '"top"=dword:C8')

# name, file bytes, (frame x, frame y) and width of the bar it gives, told and kept or not
VARIANTS = [
    ("short dwords", regedit4(*POSITION), (300, 200), DEFAULT_WIDTH, False),
    ("blanks and upper case",
     regedit4(*POSITION, ROOT.lower() + "DISPLAY_CLKS]", '"Display_Clks" \t=  DWORD:00001FFF '),
     (300, 200), ALL_PANELS_WIDTH, False),
    ("registry editor 5.00 in UTF-16",
     b"\xff\xfe" + regedit4(*POSITION, header="Windows Registry Editor Version 5.00")
     .decode().encode("utf-16-le"), (300, 200), DEFAULT_WIDTH, False),
    ("no header", regedit4(*POSITION, header=None), (300, 200), DEFAULT_WIDTH, True),
    ("a typo costs its line only",
     regedit4(*POSITION, '"note" = what', *keyed("display_clks", '"display_clks"=dword:1fff')),
     (300, 200), ALL_PANELS_WIDTH, True),
    ("a value lost to a typo stops the load",
     regedit4(*POSITION, *keyed("display_clks", '"display_clks"=dwrod:1fff')),
     (300, 200), DEFAULT_WIDTH, True),
    ("a text where a number belongs stops the load",
     regedit4(*keyed("left", '"left"=dword:12c'), *keyed("top", '"top"="200"'),
              *keyed("display_clks", '"display_clks"=dword:1fff')),
     (300, 117), DEFAULT_WIDTH, True),
]


class SettingsEditsTest(e2e_case.EndToEndCase):
    def test_edited_files(self):
        for name, content, position, width, told in VARIANTS:
            with self.subTest(variant=name):
                s = self.session()
                try:
                    self.check_variant(s, content, position, width, told)
                finally:
                    s.close()

    def check_variant(self, s, content, position, width, told):
        self.write(s, content)
        proc = s.start_program()
        bar = self.bar_in_window_mode(s)
        self.assertEqual(self.frame_position(s, bar), position, "the position read")
        self.assertEqual(s.geometry(bar)[2], width, "the panels read")
        self.assertTold(s, told)
        self.assertExitsCleanly(s, proc)

        copy = s.settings_path() + ".bad"
        if told:
            with open(copy, "rb") as f:
                self.assertEqual(f.read(), content, "the copy holds the file as it was")
        else:
            self.assertFalse(os.path.exists(copy), "no copy of a file that read whole")
        saved = reg_file.read(s.settings_path())
        self.assertEqual((saved["left"]["left"], saved["top"]["top"]), position)

        # Saved whole, the file reads without a word at the next start.
        proc = s.start_program()
        self.bar_in_window_mode(s)
        self.assertFalse(s.find_windows(NOTICE))
        self.assertExitsCleanly(s, proc)

    def test_later_bad_start_keeps_the_first_copy(self):
        s = self.session()
        first = regedit4(*keyed("left", '"left"=dword:12c'), "one typo")
        second = regedit4(*keyed("left", '"left"=dword:12c'), "another typo")
        # The same broken file a second time was told about before.
        for content, copy, told in ((first, ".bad", True), (first, ".bad", False),
                                    (second, ".bad.2", True)):
            self.write(s, content)
            proc = s.start_program()
            self.bar_in_window_mode(s)
            self.assertTold(s, told)
            # Killed rather than closed, so the broken file stays for the next start.
            proc.kill()
            proc.wait(timeout=xsession.scaled(5))
            with open(s.settings_path() + copy, "rb") as f:
                self.assertEqual(f.read(), content)
        with open(s.settings_path() + ".bad", "rb") as f:
            self.assertEqual(f.read(), first)

    @staticmethod
    def assertTold(s, told):
        # The message goes up while the bar is created, before the bar itself is shown.
        if told:
            xsession.poll("the message about the settings file", lambda: s.find_windows(NOTICE))
        elif s.find_windows(NOTICE):
            raise AssertionError("a message about a settings file that read whole")

    @staticmethod
    def write(s, content):
        os.makedirs(os.path.dirname(s.settings_path()), exist_ok=True)
        with open(s.settings_path(), "wb") as f:
            f.write(content)

    def bar_in_window_mode(self, s):
        s.wait_window(e2e_case.TITLE)
        return self.window_in_mode(s, bar_mode=False)

    def frame_position(self, s, window):
        def settled():
            extents = s.frame_extents(window)
            if not extents or not extents[2]:
                return None
            x, y = s.geometry(window)[:2]
            return (x - extents[0], y - extents[2])

        return xsession.poll("the framed bar", settled)


if __name__ == "__main__":
    e2e_case.main()

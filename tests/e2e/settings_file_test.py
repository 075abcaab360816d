"""The settings file: written whole at close, read back at start, and a file that cannot be read
is kept aside rather than lost."""

import os
import stat

import e2e_case
import reg_file

# Every stored key with the program's defaults, as the save writes them.
DEFAULTS = {
    "left": {"left": 208},
    "top": {"top": 117},
    "display_clks": {"display_clks": 63},
    "popuplevel": {"popuplevel": 0, "popup_delay": 5, "popups_what": 0xFFFF},
    "state": {"state": 0},
    "dstoffset": {"dstoffset": "00:00:00"},
    "negoff": {"negoff": 0},
    "colors": {"green": 0x00008000, "yellow": 0x00008080, "red": 0x000000FF,
               "bg": 0xFF00000F, "black": 0xFF000008},
    "alpha": {"popup_alpha_en": 0, "popup_alpha_val": 255, "clock_alpha_en": 0,
              "clock_alpha_val": 255},
    "tna_icon": {"tna_icon": 0},
    "sound": {"play_sound": 0},
    "debug": {"debg_mode": 1},
    "popup_display": {"popup_display": 0},
    "correction": {"folded_offset": 0},
    "windows": {"options": "", "apcalc": "", "fundparser": "", "cloakcalc": "", "overskill": "",
                "clocksync": ""},
}
DEFAULT_CLIENT_SIZE = (390, 15)
DESIGNED_FRAME_POSITION = (208, 117)


def edited(settings, changes):
    result = {key: dict(values) for key, values in settings.items()}
    for key, values in changes.items():
        result[key].update(values)
    return result


class SettingsFileTest(e2e_case.EndToEndCase):
    def run_once(self, s):
        """Starts the program, waits for its window, ends it; returns the window geometry."""
        proc = s.start_program()
        s.wait_window(e2e_case.TITLE)
        window = self.window_in_mode(s, bar_mode=False)
        geometry = s.geometry(window)
        extents = s.frame_extents(window)
        self.assertExitsCleanly(s, proc)
        return geometry, extents

    def test_first_close_writes_every_key_with_its_default(self):
        s = self.session()
        self.assertFalse(os.path.exists(s.settings_path()))
        self.run_once(s)
        self.assertEqual(reg_file.read(s.settings_path()), DEFAULTS)

    def test_edited_file_places_the_bar_and_is_completed_at_close(self):
        s = self.session()
        # Only the edited keys are in the file; the close writes the others with defaults.
        colors = dict(DEFAULTS["colors"], green=0x00123456)
        changes = {"left": {"left": 300}, "top": {"top": 200}, "state": {"state": 1},
                   "colors": colors}
        os.makedirs(os.path.dirname(s.settings_path()))
        with open(s.settings_path(), "w") as f:
            f.write(reg_file.render(changes))

        proc = s.start_program()
        s.wait_window(e2e_case.TITLE)
        bar = self.window_in_mode(s, bar_mode=True)
        self.assertEqual(s.frame_extents(bar), (0, 0, 0, 0))
        self.settle("bar position and size", lambda: s.geometry(bar),
                    (300, 200) + DEFAULT_CLIENT_SIZE)
        self.assertExitsCleanly(s, proc)

        self.assertEqual(reg_file.read(s.settings_path()), edited(DEFAULTS, changes))

    def test_unreadable_file_is_kept_aside_and_replaced(self):
        s = self.session()
        garbage = b"\x00\xff\xfe not a settings file\n[[[\n\"left\"=dword:zz\n"
        os.makedirs(os.path.dirname(s.settings_path()))
        with open(s.settings_path(), "wb") as f:
            f.write(garbage)

        (x, y, width, height), extents = self.run_once(s)
        self.assertEqual((width, height), DEFAULT_CLIENT_SIZE)
        self.assertEqual((x - extents[0], y - extents[2]), DESIGNED_FRAME_POSITION)

        with open(s.settings_path() + ".bad", "rb") as f:
            self.assertEqual(f.read(), garbage)
        self.assertEqual(reg_file.read(s.settings_path()), DEFAULTS)

    def test_named_pipe_as_settings_file_is_left_alone(self):
        s = self.session()
        folder = os.path.dirname(s.settings_path())
        os.makedirs(folder)
        os.mkfifo(s.settings_path())
        before = os.lstat(s.settings_path())

        proc = s.start_program()
        s.wait_window(e2e_case.TITLE)
        # Told once, in a box of its own, and the bar runs with its defaults.
        s.wait_window(r"^Dudiraridav$")
        self.assertEqual(len(s.find_windows(r"^Dudiraridav$")), 1)
        window = self.window_in_mode(s, bar_mode=False)
        (x, y, width, height), extents = s.geometry(window), s.frame_extents(window)
        self.assertEqual((width, height), DEFAULT_CLIENT_SIZE)
        self.assertEqual((x - extents[0], y - extents[2]), DESIGNED_FRAME_POSITION)

        # The save has nowhere to go: the program ends reporting it, the pipe stays a pipe.
        status = s.stop_program(proc, timeout=2.0)
        self.assertEqual(status, 1, "exit status after a refused save")
        after = os.lstat(s.settings_path())
        self.assertTrue(stat.S_ISFIFO(after.st_mode))
        self.assertEqual((after.st_ino, after.st_mtime_ns), (before.st_ino, before.st_mtime_ns))
        self.assertEqual(os.listdir(folder), ["dudiraridav.reg"])
        self.assertIn(s.settings_path() + " is a named pipe, not a file; the bar does not read "
                      "it; the settings file is left as it is", s.program_log())

    def test_sigterm_with_a_read_only_folder_ends_at_once(self):
        s = self.session()
        folder = os.path.dirname(s.settings_path())
        os.makedirs(folder)
        content = reg_file.render(edited(DEFAULTS, {"left": {"left": 300}})).encode()
        with open(s.settings_path(), "wb") as f:
            f.write(content)
        os.chmod(folder, 0o555)
        self.addCleanup(os.chmod, folder, 0o755)

        proc = s.start_program(as_ordinary_user=True)
        s.wait_window(e2e_case.TITLE)
        # No box waits for an answer: the program ends, reporting the failed save.
        status = s.stop_program(proc, timeout=2.0)
        self.assertEqual(status, 1, "exit status after a failed save")
        with open(s.settings_path(), "rb") as f:
            self.assertEqual(f.read(), content)
        self.assertEqual(os.listdir(folder), ["dudiraridav.reg"])
        log = s.program_log()
        self.assertIn("An Error has occured writing to the Registry! Cannot write " +
                      s.settings_path() + ": Permission denied", log)


if __name__ == "__main__":
    e2e_case.main()

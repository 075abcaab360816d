"""The command line of the real program, with and without a display: options it does not know
are refused with the usage before any window exists, --help lists every option, a display
that cannot be opened gives one line and status 1, never Qt's abort, and so does a bar module
that is missing or not the program's."""

import os
import shutil
import subprocess
import tempfile

import e2e_case

# The program's own options and Qt's, each of which --help must list.
EVERY_OPTION = ["--help", "--version", "--funds", "--by-amount", "--platform",
                "--platformpluginpath", "--platformtheme", "--plugin", "--display", "--geometry",
                "--qwindowgeometry", "--qwindowicon", "--qwindowtitle", "--session", "--style",
                "--stylesheet", "--reverse", "--widgetcount", "--qmljsdebugger"]

# Arguments that are refused, and the first line of standard error for each.
REFUSED = [
    (["--bogus"], "dudiraridav: Unknown option 'bogus'."),
    (["-bogus"], "dudiraridav: Unknown option 'bogus'."),
    (["-x"], "dudiraridav: Unknown option 'x'."),
    (["--version", "--bogus"], "dudiraridav: Unknown option 'bogus'."),
    (["stray"], "dudiraridav: unexpected argument 'stray'."),
    (["-platform", "xcb", "stray"], "dudiraridav: unexpected argument 'stray'."),
    (["--funds"], "dudiraridav: Missing value after '--funds'."),
    (["-platform"], "dudiraridav: Missing value after '-platform'."),
]


def without_display(config_home, **extra):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY")
           and not k.startswith(("LC_", "XDG_"))}
    env.update({"LC_ALL": "C.UTF-8", "XDG_CONFIG_HOME": config_home,
                "XDG_RUNTIME_DIR": config_home})
    env.update(extra)
    return env


def run(program, args, env):
    # Without the right to set the clock, as every test that starts the real program.
    return subprocess.run(
        ["setpriv", "--bounding-set=-sys_time", "--inh-caps=-sys_time", program, *args],
        env=env, capture_output=True, text=True, timeout=60)


class CommandLineTest(e2e_case.EndToEndCase):
    def setUp(self):
        self.home = tempfile.TemporaryDirectory()
        self.addCleanup(self.home.cleanup)

    def assertRefused(self, done, first_line, args):
        self.assertEqual(done.returncode, 2, args)
        self.assertEqual(done.stderr.splitlines()[0], first_line, args)
        self.assertIn("Usage: ", done.stderr, args)
        self.assertEqual(done.stdout, "", args)

    def test_unknown_options_are_refused_without_a_display(self):
        for args, first_line in REFUSED:
            self.assertRefused(run(e2e_case.PROGRAM, args, without_display(self.home.name)),
                               first_line, args)
        self.assertFalse(os.path.exists(os.path.join(self.home.name, "Brindlewick")),
                         "no settings written")

    def test_unknown_options_are_refused_before_any_window(self):
        s = self.session()
        for args, first_line in REFUSED:
            self.assertRefused(run(s.program, args, s.env), first_line, args)
        self.assertEqual(s.find_all_windows(e2e_case.TITLE), [], "no bar was ever made")
        self.assertFalse(os.path.exists(s.settings_path()), "no settings written")

    def test_help_lists_every_option(self):
        for args in (["--help"], ["-h"], ["--help-all"]):
            done = run(e2e_case.PROGRAM, args, without_display(self.home.name))
            self.assertEqual((done.returncode, done.stderr), (0, ""), args)
            self.assertTrue(done.stdout.startswith("Usage: "), args)
            listed = {word.rstrip(",") for line in done.stdout.splitlines()
                      for word in line.split() if word.startswith("--")}
            for option in EVERY_OPTION:
                self.assertIn(option, listed, args)

    def test_a_display_that_cannot_be_opened_gives_one_line_and_status_1(self):
        home = self.home.name
        cases = [
            ([], without_display(home), "dudiraridav: cannot open a display: "),
            ([], without_display(home, DISPLAY=":4711"),
             "dudiraridav: cannot open a display: could not connect to display :4711"),
            (["-platform", "nosuch"], without_display(home),
             "dudiraridav: cannot open a display: "),
            ([], without_display(home, QT_QPA_PLATFORM="wayland",
                                 WAYLAND_DISPLAY="nosuch-wayland"),
             "dudiraridav: cannot open a display: "),
        ]
        for args, env, start in cases:
            done = run(e2e_case.PROGRAM, args, env)
            self.assertEqual(done.returncode, 1, (args, done.stderr))
            self.assertEqual(len(done.stderr.splitlines()), 1, (args, done.stderr))
            self.assertTrue(done.stderr.startswith(start), (args, done.stderr))
            self.assertEqual(done.stdout, "", args)

    def test_the_command_line_needs_no_bar_module_and_the_bar_says_when_it_has_none(self):
        s = self.session()
        # The program alone in a folder of its own: no bar module beside it or in its module
        # folder. It still answers its command line.
        folder = os.path.join(self.home.name, "bin")
        os.makedirs(folder)
        program = shutil.copy2(e2e_case.PROGRAM, folder)
        done = run(program, ["--version"], s.env)
        self.assertEqual((done.returncode, done.stderr), (0, ""))
        self.assertRegex(done.stdout, r"^dudiraridav \d+\.\d+\.\d+\n$")
        funds = os.path.join(self.home.name, "funds.csv")
        with open(funds, "w") as f:
            f.write("Date,Direction,Member,Amount\n2024-05-01,in,Bob,100\n")
        done = run(program, ["--funds", funds], s.env)
        self.assertEqual((done.returncode, done.stdout, done.stderr),
                         (0, "member,net\nBob,100\n", ""))

        # The bar cannot start: one line naming the module, status 1, no crash and no window.
        module = os.path.join(folder, "dudi_bar.so")
        sound = os.path.join(os.path.dirname(e2e_case.PROGRAM), "dudi_sound.so")
        cases = [
            ("none", None, r"^dudiraridav: cannot load the clock bar: .*dudi_bar"),
            ("not a library", b"\x7fELF but nothing more\n",
             r"^dudiraridav: cannot load the clock bar: .*dudi_bar"),
            ("another module", sound,
             r"^dudiraridav: cannot load the clock bar: .*/bin/dudi_bar\.so is not the program's$"),
        ]
        for name, content, message in cases:
            if isinstance(content, bytes):
                with open(module, "wb") as f:
                    f.write(content)
            elif content:
                shutil.copyfile(content, module)
            done = run(program, [], s.env)
            self.assertEqual(done.returncode, 1, (name, done.stderr))
            self.assertEqual(len(done.stderr.splitlines()), 1, (name, done.stderr))
            self.assertRegex(done.stderr, message, name)
            self.assertEqual(done.stdout, "", name)
        self.assertEqual(s.find_all_windows(e2e_case.TITLE), [], "no bar was ever made")
        self.assertFalse(os.path.exists(s.settings_path()), "no settings written")

    def test_qt_options_still_reach_qt(self):
        s = self.session()
        proc = s.start_program(args=["-platform", "xcb", "-style", "Fusion", "-reverse"])
        s.wait_window(e2e_case.TITLE)
        self.assertIsNone(proc.poll(), "the bar runs")
        self.assertExitsCleanly(s, proc)
        # Qt took -platform: one it has no plug-in for ends the program as a missing display.
        done = run(s.program, ["-platform", "nosuch"], s.env)
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertTrue(done.stderr.startswith("dudiraridav: cannot open a display: "))


if __name__ == "__main__":
    e2e_case.main()

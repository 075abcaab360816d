"""The fund table from the command line: the real program, with no display to reach, in the
C.UTF-8 locale (names in code point order)."""

import os
import subprocess
import sys
import tempfile
import unittest

PROGRAM = None
# The build's factor for every wait (a sanitized program is slower; the suite runs beside other
# work); ctest sets it, by hand it is 1.
WAIT_SCALE = float(os.environ.get("DUDI_WAIT_SCALE", "1"))

EXAMPLE = (
    b"Date,Direction,Member,Amount\r\n"
    b"2024-05-01,in,Bob,100\r\n"
    b'2024-05-02,"out","Bob","30"\r\n'
    b'2024-05-03,in,Al,"5"\r\n'
    b"2024-05-04,out,Cy,20\r\n"
)


def no_display_env():
    env = {
        k: v
        for k, v in os.environ.items()
        if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY")
        and not k.startswith("LC_")
    }
    env["LC_ALL"] = "C.UTF-8"
    return env


class FundsCommandLine(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def write(self, name, data):
        path = os.path.join(self.dir.name, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def run_program(self, *args):
        # Without the right to set the clock, as every test that starts the real program.
        return subprocess.run(
            ["setpriv", "--bounding-set=-sys_time", "--inh-caps=-sys_time", PROGRAM, *args],
            env=no_display_env(),
            capture_output=True,
            timeout=60 * WAIT_SCALE,
        )

    def test_example_by_name(self):
        done = self.run_program("--funds", self.write("funds.csv", EXAMPLE))
        self.assertEqual(done.stderr, b"")
        self.assertEqual(done.stdout, b"member,net\nAl,5\nBob,70\nCy,-20\n")
        self.assertEqual(done.returncode, 0)

    def test_example_by_amount(self):
        path = self.write("funds.csv", EXAMPLE)
        for args in (["--funds", path, "--by-amount"], ["--by-amount", "--funds=" + path]):
            done = self.run_program(*args)
            self.assertEqual(done.stdout, b"member,net\nBob,70\nAl,5\nCy,-20\n", args)
            self.assertEqual(done.returncode, 0, args)

    def test_unreadable_path(self):
        for path in (os.path.join(self.dir.name, "missing.csv"), self.dir.name):
            done = self.run_program("--funds", path)
            self.assertEqual(done.returncode, 1, path)
            self.assertEqual(done.stdout, b"", path)
            lines = done.stderr.decode().splitlines()
            self.assertEqual(len(lines), 1, done.stderr)
            self.assertTrue(lines[0].startswith("dudiraridav: " + path + ": cannot open"), lines)

    def test_damaged_lines_on_standard_error(self):
        path = self.write("damaged.csv", b"h\nx,in,A,1\nx,in,A\nx,in,B,2\nbroken\n")
        done = self.run_program("--funds", path)
        self.assertEqual(done.stdout, b"member,net\nA,1\nB,2\n")
        self.assertEqual(
            done.stderr.decode(),
            "dudiraridav: " + path + ": 2 damaged lines skipped (first: line 3)\n",
        )
        self.assertEqual(done.returncode, 0)

    def test_names_quoted_and_ordered_by_the_locale(self):
        path = self.write(
            "names.csv",
            b'h\nx,in,bob,1\nx,in,"O"Neil",2\nx,in,Bob,3\nx,in,al,4\nx,in,",5\nx,in,Al,2147483647\n'
            b"x,in,Al,2147483647\n",
        )
        done = self.run_program("--funds", path)
        self.assertEqual(
            done.stdout,
            b'member,net\n,5\nAl,4294967294\nBob,3\n"O""Neil",2\nal,4\nbob,1\n',
        )
        self.assertEqual(done.returncode, 0)

    def test_usage_errors(self):
        for args in (["--by-amount"], ["--funds"]):
            done = self.run_program(*args)
            self.assertEqual(done.returncode, 2, args)
            self.assertEqual(done.stdout, b"", args)
            self.assertTrue(done.stderr.startswith(b"dudiraridav: "), done.stderr)

    def test_help_names_the_options(self):
        done = self.run_program("--help")
        self.assertEqual(done.returncode, 0)
        self.assertIn(b"--funds <file>", done.stdout)
        self.assertIn(b"--by-amount", done.stdout)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()

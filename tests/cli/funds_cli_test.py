"""The fund table from the command line: the real program, with no display to reach, in the
C.UTF-8 locale (names in code point order)."""

import os
import re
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

    def run_program(self, *args, **extra_env):
        # Without the right to set the clock, as every test that starts the real program.
        return subprocess.run(
            ["setpriv", "--bounding-set=-sys_time", "--inh-caps=-sys_time", PROGRAM, *args],
            env={**no_display_env(), **extra_env},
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

    def test_the_table_gives_way_to_help_version_and_usage_errors(self):
        path = self.write("funds.csv", EXAMPLE)
        by_name = b"member,net\nAl,5\nBob,70\nCy,-20\n"
        by_amount = b"member,net\nBob,70\nAl,5\nCy,-20\n"
        # (arguments, status, what standard output holds or starts with, standard error's start)
        cases = [
            (["--funds", path, "--help"], 0, b"Usage: ", b""),
            (["-h", "--funds", path], 0, b"Usage: ", b""),
            (["--version", "--funds", path], 0, b"dudiraridav ", b""),
            (["--funds", path, "stray"], 2, b"", b"dudiraridav: unexpected argument 'stray'."),
            (["--funds", path, "--bogus"], 2, b"", b"dudiraridav: Unknown option 'bogus'."),
            (["--funds=" + path], 0, by_name, b""),
            (["-funds", path, "-platform", "xcb", "-by-amount"], 0, by_amount, b""),
            (["--by-amount", "-style", "Fusion", "--funds", path], 0, by_amount, b""),
        ]
        for args, status, out, err in cases:
            done = self.run_program(*args)
            self.assertEqual(done.returncode, status, (args, done.stderr))
            self.assertTrue(done.stdout.startswith(out), (args, done.stdout))
            self.assertEqual(done.stdout == b"", out == b"", (args, done.stdout))
            self.assertTrue(done.stderr.startswith(err), (args, done.stderr))
            self.assertEqual(done.stderr == b"", err == b"", (args, done.stderr))

    def test_hostile_sources(self):
        """Each source ends with its own message and status, and never hangs: a device or a
        pipe is read as a stream up to the size limit, a regular file over it is refused."""
        too_large = "it holds more than 1 GiB, far more than an alliance-funds export"
        huge = os.path.join(self.dir.name, "huge.csv")
        with open(huge, "wb") as f:
            f.truncate((1 << 30) + 1)  # sparse: no disk space taken
        fifo = os.path.join(self.dir.name, "fed.csv")
        os.mkfifo(fifo)
        cases = [
            # (what, arguments, standard input, a writer for the FIFO, output, status, error)
            ("/dev/zero", ["--funds", "/dev/zero"], None, False, b"member,net\n", 1,
             "dudiraridav: /dev/zero: reading stopped at line 1: " + too_large
             + "; the table holds the lines before it\n"),
            ("/dev/stdin fed by a pipe", ["--funds", "/dev/stdin"], b"h\nx,in,A,1\nx,out,B,2\n",
             False, b"member,net\nA,1\nB,-2\n", 0, ""),
            ("a FIFO with a writer", ["--funds", fifo], None, True,
             b"member,net\nPiped,3\n", 0, ""),
            ("over the size limit", ["--funds", huge], None, False, b"", 1,
             "dudiraridav: " + huge + ": cannot open the file: " + too_large + "\n"),
            ("an empty name", ["--funds", ""], None, False, b"", 1,
             'dudiraridav: "": cannot open the file: No such file or directory\n'),
        ]
        for what, args, stdin, feed_fifo, out, status, err in cases:
            with self.subTest(what):
                writer = None
                if feed_fifo:
                    writer = subprocess.Popen(
                        ["sh", "-c", 'printf "h\\nx,in,Piped,3\\n" > "$0"', fifo])
                done = subprocess.run(
                    ["setpriv", "--bounding-set=-sys_time", "--inh-caps=-sys_time", PROGRAM,
                     *args],
                    env=no_display_env(), input=stdin if stdin is not None else b"",
                    capture_output=True, timeout=60)
                if writer:
                    writer.wait(timeout=10)
                self.assertEqual(done.stderr.decode(), err)
                self.assertEqual(done.stdout, out)
                self.assertEqual(done.returncode, status)

    def test_a_fifo_without_a_writer_waits_like_cat_and_ends_on_sigterm(self):
        fifo = os.path.join(self.dir.name, "lonely.csv")
        os.mkfifo(fifo)
        proc = subprocess.Popen(
            ["setpriv", "--bounding-set=-sys_time", "--inh-caps=-sys_time", PROGRAM, "--funds",
             fifo], env=no_display_env(), stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        with self.assertRaises(subprocess.TimeoutExpired):
            proc.wait(timeout=1)
        proc.terminate()
        out, _ = proc.communicate(timeout=2)
        self.assertEqual(proc.returncode, -15)
        self.assertEqual(out, b"")

    def test_memory_running_out_is_an_ordinary_error(self):
        """2 000 000 members under an address-space limit: the clear message and status 1, or,
        with room enough, the whole table; never an abort."""
        if "ASAN_OPTIONS" in os.environ:
            # AddressSanitizer reserves terabytes of shadow address space at start.
            self.skipTest("no address-space limit under AddressSanitizer")
        path = os.path.join(self.dir.name, "crowd.csv")
        members = 2_000_000
        with open(path, "w") as f:
            f.write("h\n")
            f.writelines(f"x,in,m{i},1\n" for i in range(members))
        outcomes = {}
        for limit in (200_000_000, 300_000_000, 400_000_000, 4_000_000_000):
            with self.subTest(limit=limit):
                done = subprocess.run(
                    ["setpriv", "--bounding-set=-sys_time", "--inh-caps=-sys_time", "prlimit",
                     f"--as={limit}", PROGRAM, "--funds", path],
                    env=no_display_env(), capture_output=True, timeout=120)
                self.assertIn(done.returncode, (0, 1), done.stderr)
                if done.returncode == 1:
                    self.assertEqual(done.stderr.decode(),
                                     f"dudiraridav: not enough memory to read {path}\n")
                    self.assertEqual(done.stdout, b"")
                else:
                    self.assertEqual(done.stderr, b"")
                    self.assertEqual(done.stdout.count(b"\n"), members + 1)
                outcomes[limit] = done.returncode
        # The smallest limit leaves too little, the largest enough.
        self.assertEqual(outcomes.get(200_000_000), 1)
        self.assertEqual(outcomes.get(4_000_000_000), 0)

    def test_unicode_text_and_control_characters(self):
        text = "h\r\nx,in,Zo\u00eb,5\r\nx,in,\x1b]0;owned\x07\x1b[2J,1\r\nx,out,\U0001F680,2\r\n"
        expected = ("member,net\n\ufffd]0;owned\ufffd\ufffd[2J,1\nZo\u00eb,5\n"
                    "\U0001F680,-2\n").encode()
        for encoding in ("utf-16-le", "utf-16-be", "utf-8"):
            with self.subTest(encoding):
                mark = "\ufeff".encode(encoding)
                done = self.run_program("--funds",
                                        self.write("u.csv", mark + text.encode(encoding)))
                self.assertEqual(done.stdout, expected)
                self.assertEqual(done.returncode, 0)
                self.assertNotIn(b"\x1b", done.stdout)

    def test_help_names_the_options(self):
        done = self.run_program("--help")
        self.assertEqual(done.returncode, 0)
        self.assertIn(b"--funds <file>", done.stdout)
        self.assertIn(b"--by-amount", done.stdout)

    def test_the_command_loads_qtcore_and_no_graphical_library(self):
        # The dynamic loader names every library it maps (for setpriv's too, which has no Qt).
        done = self.run_program("--funds", self.write("funds.csv", EXAMPLE), LD_DEBUG="files")
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout, b"member,net\nAl,5\nBob,70\nCy,-20\n")
        loaded = set(re.findall(rb"file=(\S+) \[0\];  (?:needed|dynamically loaded) by",
                                done.stderr))
        self.assertIn(b"libQt6Core.so.6", loaded)
        graphical = rb"Qt6(Gui|Widgets|DBus|Network)|libGL|libX11|libxcb|libEGL|dudi_"
        self.assertEqual(sorted(f for f in loaded if re.search(graphical, f)), [])


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)

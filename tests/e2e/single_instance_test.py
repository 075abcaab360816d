"""One bar per user: a second start brings the running bar back and ends with status 0 (on X11
completing its launch for it: activation as of the launch's time, the launch feedback ended),
a lock left by a killed bar is taken over, and the command line's own answers never touch the
bar."""

import os
import select
import subprocess
import time

import e2e_case
import xsession

LOCK = "dudiraridav.lock"


class SingleInstanceTest(e2e_case.EndToEndCase):
    def start_minimised_bar(self, s):
        proc = s.start_program()
        window = s.wait_window(e2e_case.TITLE)
        s.run(["xdotool", "windowminimize", "--sync", str(window)])
        self.settle("visible bars after minimising", lambda: s.find_windows(e2e_case.TITLE), [])
        return proc

    def test_second_start_brings_the_running_bar_back_and_ends(self):
        s = self.session()
        first = self.start_minimised_bar(s)

        second = s.start_program()
        self.assertEqual(second.wait(timeout=xsession.scaled(15)), 0, "the second start's exit status")

        window = s.wait_window(e2e_case.TITLE)
        self.assertEqual(s.find_windows(e2e_case.TITLE), [window], "one bar on the screen")
        self.settle("the active window", lambda: s.run(["xdotool", "getactivewindow"]).strip(),
                    str(window))
        self.assertIsNone(first.poll(), "the first bar still runs")
        self.assertExitsCleanly(s, first)

    def test_second_start_with_a_startup_id_has_its_launch_completed(self):
        s = self.session()
        first = self.start_minimised_bar(s)
        # Unbuffered: each line is read as select() finds it.
        listener = subprocess.Popen([os.environ["DUDI_ROOT_MESSAGES"]], env=s.env,
                                    stdout=subprocess.PIPE, bufsize=0)
        self.addCleanup(listener.stdout.close)
        self.addCleanup(listener.wait)
        self.addCleanup(listener.kill)
        self.assertEqual(listener.stdout.readline(), b"ready\n")

        launch = 'launcher/dudiraridav/2-0-host "q"_TIME4242'
        second = s.start_program(extra_env={"DESKTOP_STARTUP_ID": launch})
        self.assertEqual(second.wait(timeout=xsession.scaled(15)), 0)
        bar = s.wait_window(e2e_case.TITLE)
        heard = []
        deadline = time.monotonic() + xsession.scaled(10)
        while not any(line.startswith("startup ") for line in heard):
            ready, _, _ = select.select([listener.stdout], [], [], deadline - time.monotonic())
            self.assertTrue(ready, f"no startup message; heard {heard}")
            heard.append(listener.stdout.readline().decode().strip())
        # Activated by the running bar as of the launch's time.
        self.assertIn(f"active {bar} 1 4242", heard)
        self.assertEqual(heard[-1], r'startup remove: ID="launcher/dudiraridav/2-0-host \"q\"_TIME4242"')
        self.settle("the active window", lambda: s.run(["xdotool", "getactivewindow"]).strip(),
                    str(bar))
        self.assertExitsCleanly(s, first)

    def test_lock_of_a_killed_bar_is_taken_over(self):
        s = self.session()
        killed = s.start_program()
        s.wait_window(e2e_case.TITLE)
        killed.kill()
        killed.wait(timeout=xsession.scaled(5))
        lock = os.path.join(s.env["XDG_RUNTIME_DIR"], LOCK)
        self.assertTrue(os.path.exists(lock), "the killed bar left its lock behind")

        proc = s.start_program()
        s.wait_window(e2e_case.TITLE)
        self.assertIsNone(proc.poll(), "the new bar runs")
        self.assertExitsCleanly(s, proc)

    def test_command_line_answers_leave_the_running_bar_alone(self):
        s = self.session()
        first = self.start_minimised_bar(s)

        done = subprocess.run([s.program, "--version"], env=s.env, capture_output=True,
                              text=True, timeout=xsession.scaled(15))
        self.assertEqual((done.returncode, done.stdout), (0, "dudiraridav 1.5.8\n"))
        self.assertEqual(s.find_windows(e2e_case.TITLE), [], "the bar stays minimised")
        self.assertExitsCleanly(s, first)


if __name__ == "__main__":
    e2e_case.main()

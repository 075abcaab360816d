"""The test command's skip check (tools/skipped-tests.py) over ctest's JUnit reports: which
skips it finds in GoogleTest's and unittest's output, and which it lets pass."""

import importlib.util
import os
import subprocess
import sys
import tempfile
import unittest
from xml.sax.saxutils import escape, quoteattr

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "skipped-tests.py")
spec = importlib.util.spec_from_file_location("skipped_tests", SCRIPT)
skipped_tests = importlib.util.module_from_spec(spec)
spec.loader.exec_module(skipped_tests)

GTEST = """[ RUN      ] Files/FullDisk.Save/Settings
/src/tests/platform/RegFileStoreTest.cpp:519: Skipped
{reason}

[  SKIPPED ] Files/FullDisk.Save/Settings (3 ms)
[  SKIPPED ] 1 test, listed below:
[  SKIPPED ] Files/FullDisk.Save/Settings
"""
UNITTEST = """test_a (__main__.C.test_a)
The first line of its docstring. ... skipped 'no tray here'
test_b (__main__.C.test_b) ... ok
test_c (__main__.C.test_c) ... skipped "no wine"

OK (skipped=2)
"""

# name, ctest status, ctest's skip message, output -> (test, reason) found
CASES = [
    ("Files/FullDisk.Save/Settings", "notrun", "SKIP_REGULAR_EXPRESSION_MATCHED",
     GTEST.format(reason="no private mount namespace for a small file system (needs root)"),
     [("Files/FullDisk.Save/Settings",
       "no private mount namespace for a small file system (needs root)")]),
    ("Files/FullDisk.Save/Settings", "notrun", "SKIP_REGULAR_EXPRESSION_MATCHED",
     GTEST.format(reason=""), [("Files/FullDisk.Save/Settings", "")]),
    ("e2e_x", "run", None, UNITTEST,
     [("e2e_x: test_a", "no tray here"), ("e2e_x: test_c", "no wine")]),
    ("e2e_y", "run", None, "something else\nOK (skipped=1)\n", [("e2e_y", "")]),
    ("cli", "notrun", "SKIP_RETURN_CODE=77", "", [("cli", "SKIP_RETURN_CODE=77")]),
    ("ok", "run", None, "[  PASSED  ] 3 tests.\nOK\n", []),
]


def report(cases):
    lines = ["<testsuite>"]
    for name, status, message, output, _ in cases:
        lines.append(f"<testcase name={quoteattr(name)} status={quoteattr(status)}>")
        if message is not None:
            lines.append(f"<skipped message={quoteattr(message)}/>")
        lines.append(f"<system-out>{escape(output)}</system-out></testcase>")
    lines.append("</testsuite>")
    return "\n".join(lines)


class SkippedTestsTest(unittest.TestCase):
    def run_check(self, cases):
        with tempfile.NamedTemporaryFile("w", suffix=".xml") as f:
            f.write(report(cases))
            f.flush()
            return subprocess.run([sys.executable, SCRIPT, f.name], capture_output=True,
                                  text=True, timeout=30)

    def test_every_skip_is_found_with_its_reason(self):
        for case in CASES:
            with self.subTest(case[0], output=case[3][:40]):
                self.assertEqual(skipped_tests.skips(report([case])), case[4])

    def test_a_missing_mount_namespace_is_the_only_skip_allowed(self):
        allowed = self.run_check(CASES[:1] + CASES[-1:])
        self.assertEqual(allowed.returncode, 0, allowed.stdout)
        self.assertIn("skipped tests: 1, not explained by an absent capability: 0",
                      allowed.stdout)
        for case in CASES[1:-1]:
            with self.subTest(case[0]):
                refused = self.run_check([case])
                self.assertEqual(refused.returncode, 1, refused.stdout)
                self.assertIn("NOT ALLOWED", refused.stdout)


if __name__ == "__main__":
    unittest.main(verbosity=2)

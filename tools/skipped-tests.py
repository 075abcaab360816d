#!/usr/bin/env python3
"""Lists every skipped test of a ctest run and why, from the run's JUnit report
(ctest --output-junit). Fails when a skip is not explained by an absent capability: a test that
needs a package skips nowhere, as tools/dev.sh installs what the tests need.
    tools/skipped-tests.py REPORT.xml"""

import re
import sys
import xml.etree.ElementTree as ElementTree

# The only reasons a test may skip for: something the machine itself cannot give, whatever is
# installed on it.
ALLOWED = (
    # A file system filled up inside a private mount namespace, which a container may refuse.
    re.compile(r"no private mount namespace"),
    # A sanitized program cannot start under an address-space limit; the plain build tests it.
    re.compile(r"no address-space limit under AddressSanitizer"),
)

# GoogleTest: "FILE:LINE: Skipped", the message, then "[  SKIPPED ] Suite.Name".
GTEST_SKIP = re.compile(r"^.*: Skipped\n(.*?)^\[  SKIPPED \] (\S+)", re.M | re.S)
# Python's unittest (verbosity 2): "test_name (module.Class...) ... skipped 'reason'", with the
# test's docstring on a line of its own before the " ... " where it has one.
UNITTEST_SKIP = re.compile(r"^(\S+) \([^)\n]*\)\n?.*? \.\.\. skipped (['\"])(.*)\2$", re.M)
# The summaries, to catch a skip whose own line did not read as above.
SKIP_COUNTS = re.compile(r"^OK \(.*skipped=(\d+)\)$|^\[  SKIPPED \] (\d+) tests?, listed", re.M)


def skips_in(name, output):
    """(test, reason) for every skip the output reports."""
    def where(test):
        return name if test == name else f"{name}: {test}"

    found = [(where(test), reason.strip()) for reason, test in GTEST_SKIP.findall(output)]
    found += [(where(test), reason) for test, _, reason in UNITTEST_SKIP.findall(output)]
    counted = sum(int(a or b) for a, b in SKIP_COUNTS.findall(output))
    found += [(name, "")] * max(0, counted - len(found))
    return found


def skips(report):
    """(test, reason) for every skip in a JUnit report's text."""
    skipped = []
    for case in ElementTree.fromstring(report).iter("testcase"):
        name = case.get("name")
        output = case.findtext("system-out") or ""
        found = skips_in(name, output)
        if not found and (case.find("skipped") is not None
                          or case.get("status") in ("notrun", "disabled")):
            reason = case.find("skipped")
            found = [(name, reason.get("message", "") if reason is not None else "")]
        skipped += found
    return skipped


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with open(sys.argv[1], "rb") as f:
        skipped = skips(f.read())
    unexplained = 0
    for test, reason in skipped:
        allowed = any(pattern.search(reason) for pattern in ALLOWED)
        unexplained += not allowed
        verdict = "allowed" if allowed else "NOT ALLOWED"
        print(f"skipped ({verdict}): {test}: {reason or '(no reason given)'}")
    print(f"skipped tests: {len(skipped)}, not explained by an absent capability: {unexplained}")
    return 1 if unexplained else 0


if __name__ == "__main__":
    sys.exit(main())

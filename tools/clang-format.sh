#!/bin/sh
# Checks that every C++ source of the program (core, ports, platform, ui, app, tests, bench,
# fuzz) is laid out as .clang-format says; prints what differs and fails on any difference. To
# fix a file: clang-format -i FILE.
#   tools/clang-format.sh
set -eu

cd "$(dirname "$0")/.."
list=$(mktemp)
trap 'rm -f "$list"' EXIT
find core ports platform ui app tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) | sort >"$list"
count=$(wc -l <"$list")
if ! xargs clang-format --dry-run --Werror <"$list"; then
    echo "clang-format: the files above differ from .clang-format (of $count files)" >&2
    exit 1
fi
echo "clang-format: $count files as .clang-format says"

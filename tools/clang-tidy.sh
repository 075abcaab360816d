#!/bin/sh
# Runs clang-tidy with the checks of .clang-tidy over every source file of the program that a
# build compiles (its compile_commands.json), leaving out what the build generates (moc, rcc,
# autogen). Any finding fails the run. With FOLDERs, only the files in those folders: the fuzz
# targets are compiled only by a Clang build, whose other files the GCC build's run covers.
#   tools/clang-tidy.sh BUILD_DIR [JOBS [FOLDER...]]
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
jobs=${2:-2}
shift $(($# < 2 ? $# : 2))

list=$(mktemp)
log=$(mktemp)
trap 'rm -f "$list" "$log"' EXIT

python3 - "$build/compile_commands.json" "$root" "$@" >"$list" <<'PY'
import json, os, sys
commands, root, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
own = tuple(f.rstrip("/") + "/" for f in folders) or (
    "core/", "ports/", "platform/", "ui/", "app/", "packaging/", "tests/", "bench/", "fuzz/")
files = set()
for entry in json.load(open(commands)):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    relative = os.path.relpath(path, root)
    if relative.startswith(own):
        files.add(path)
print("\n".join(sorted(files)))
PY

count=$(wc -l <"$list")
if [ "$count" -eq 0 ]; then
    echo "no source files of the program in $build/compile_commands.json" >&2
    exit 1
fi
status=0
xargs -P "$jobs" -n 4 clang-tidy -p "$build" --quiet <"$list" >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ]; then
    grep -v "warnings generated\.$" "$log" >&2
    echo "clang-tidy: findings in the sources above (of $count files)" >&2
    exit 1
fi
echo "clang-tidy: $count files clean"

#!/bin/sh
# Builds one Windows test with MinGW-w64 and runs it under wine in a throw-away prefix.
#   run.sh CXX NAME SOURCE... [-lLIBRARY...]   (sources relative to the project's root)
# Exits 77 (skipped) when the cross compiler or wine is missing.
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
cxx=$1
name=$2
shift 2

if ! command -v "$cxx" >/dev/null 2>&1; then
    echo "skipped: $cxx not found"
    exit 77
fi
if command -v wine >/dev/null 2>&1; then
    wine=wine
elif command -v wine64 >/dev/null 2>&1; then
    wine=wine64
else
    echo "skipped: wine not found"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

inputs=""
for arg in "$@"; do
    case "$arg" in
    -l*) inputs="$inputs $arg" ;;
    *) inputs="$inputs $root/$arg" ;;
    esac
done
# shellcheck disable=SC2086 # the list is split on purpose
"$cxx" -std=c++20 -static -O1 -Wall -Wextra -I"$root" $inputs -o "$work/$name.exe"

# No Mono or Gecko prompts, no display needed for a console program. The program runs
# without the right to set this machine's clock, whatever the test does.
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unprivileged=""
if command -v setpriv >/dev/null 2>&1; then
    unprivileged="setpriv --bounding-set=-sys_time --inh-caps=-sys_time"
fi
status=0
$unprivileged "$wine" "$work/$name.exe" || status=$?
# The prefix goes away only after wine's server has let go of it.
if command -v wineserver >/dev/null 2>&1; then
    wineserver -w || true
fi
exit "$status"

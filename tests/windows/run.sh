#!/bin/sh
# Builds the registry tests (settings store, start at login) with MinGW-w64 and runs it under wine in a throw-away prefix.
# Exits 77 (skipped) when the cross compiler or wine is missing.
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
cxx=${1:-x86_64-w64-mingw32-g++-posix}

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

"$cxx" -std=c++20 -static -O1 -Wall -Wextra -I"$root" \
    "$root/tests/windows/RegistryTest.cpp" \
    "$root/platform/windows/WinRegistryStore.cpp" \
    "$root/core/RegistryModel.cpp" \
    "$root/core/AppError.cpp" \
    -ladvapi32 -o "$work/registry_test.exe"
"$cxx" -std=c++20 -static -O1 -Wall -Wextra -I"$root" \
    "$root/tests/windows/AutostartTest.cpp" \
    "$root/platform/windows/WinAutostart.cpp" \
    "$root/core/AppError.cpp" \
    -ladvapi32 -o "$work/autostart_test.exe"

# No Mono or Gecko prompts, no display needed for a console program.
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
status=0
"$wine" "$work/registry_test.exe" || status=$?
"$wine" "$work/autostart_test.exe" || status=$?
# The prefix goes away only after wine's server has let go of it.
if command -v wineserver >/dev/null 2>&1; then
    wineserver -w || true
fi
exit "$status"

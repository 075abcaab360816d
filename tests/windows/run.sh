#!/bin/sh
# Cross-builds the Windows tests (tests/windows/cross: the core's tests and the Windows
# back-ends) with MinGW-w64 and runs them under wine in a throw-away prefix.
#   run.sh BUILD_DIR HOST_SETTINGS_INTEROP
# BUILD_DIR keeps the cross build between runs; HOST_SETTINGS_INTEROP is the Linux build of
# tests/windows/SettingsInterop.cpp, for the registry-file round trip.
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$1 host=$2

for tool in x86_64-w64-mingw32-g++-posix wine wineserver winepath; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is missing (tools/dev.sh test installs MinGW-w64 and wine)" >&2
        exit 1
    fi
done

cmake -G Ninja -S "$root/tests/windows/cross" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$root/tests/windows/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DDUDI_HOST_SETTINGS_INTEROP="$host" >/dev/null
cmake --build "$build"

prefix=$(mktemp -d)
# The prefix goes away only after wine's server has let go of it.
trap 'wineserver -k 2>/dev/null || true; rm -rf "$prefix"' EXIT
# No Mono or Gecko prompts, no display needed for console programs.
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Made once before the tests, so that no test's time limit pays for it.
wineboot --init >/dev/null 2>&1
wineserver -w
# The programs run without the right to set this machine's clock, whatever a test does.
unprivileged=""
if command -v setpriv >/dev/null 2>&1; then
    unprivileged="setpriv --bounding-set=-sys_time --inh-caps=-sys_time"
fi
$unprivileged ctest --test-dir "$build" --output-on-failure

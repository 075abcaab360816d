#!/bin/sh
# The settings file of the Linux back-end is a registry file the Windows registry editor
# imports: written on Linux, imported with wine's regedit, loaded through the registry
# back-end, it gives the same settings as loaded from the file. Runs in the wine prefix that
# run.sh made.
#   regedit_roundtrip.sh HOST_SETTINGS_INTEROP WINDOWS_SETTINGS_INTEROP
set -eu

host=$1 windows=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export XDG_CONFIG_HOME="$work/config"
"$host" write
file="$XDG_CONFIG_HOME/Brindlewick/dudiraridav.reg"
"$host" dump >"$work/linux.txt"

wine regedit /S "$(winepath -w "$file")"
wine "$windows" dump | tr -d '\r' >"$work/windows.txt"

# The record differs from the defaults in every value, so a failed import cannot pass.
grep -qx 'dstoffset=01:30:00' "$work/linux.txt"
grep -qx 'left=321' "$work/linux.txt"
if ! diff -u "$work/linux.txt" "$work/windows.txt"; then
    echo "the settings loaded on Windows differ from those loaded on Linux (- Linux, + Windows)"
    exit 1
fi
echo "the same $(wc -l <"$work/linux.txt") settings on both systems"

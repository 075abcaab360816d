#!/bin/sh
# Runs one libFuzzer target for a bounded time from its seed corpus and prints how many inputs
# it tried. Any crash, leak, sanitizer report or time-out fails the run; the input that caused
# it is kept in the build's fuzz-findings folder to be replayed (TARGET FILE).
#   run.sh TARGET SEED_DIR DICTIONARY SECONDS
# The dictionary is used when it exists; the seed folder must exist and hold at least one file.
set -eu

target=$1 seeds=$2 dict=$3 seconds=$4
name=$(basename "$target")

if [ ! -d "$seeds" ] || [ -z "$(ls -A "$seeds")" ]; then
    echo "$name: no seed files in $seeds" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings=$(dirname "$target")/../fuzz-findings/$name
mkdir -p "$work/corpus" "$findings"

set -- -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/"
[ -f "$dict" ] && set -- "$@" -dict="$dict"

# New inputs go to the throw-away folder; the committed seeds are only read.
status=0
ASAN_OPTIONS=${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$target" "$@" "$work/corpus" "$seeds" >"$work/log" 2>&1 || status=$?

runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -n 1)
if [ "$status" -ne 0 ]; then
    cat "$work/log" >&2
    echo "$name: FAILED (status $status) after ${runs:-an unknown number of} executions;" \
         "the input is in $findings" >&2
    exit 1
fi
if [ -z "$runs" ]; then
    cat "$work/log" >&2
    echo "$name: the fuzzer printed no statistics" >&2
    exit 1
fi
echo "$name: $runs executions in $seconds s, corpus $(ls "$work/corpus" | wc -l) new inputs"

#!/usr/bin/env bash
# Idle cost of the clock bar against the one-label baseline: CPU seconds per minute and peak
# resident memory, each program alone on a private X display.
#
# Usage: measure_idle.sh [-s SECONDS] DUDIRARIDAV BARE_LABEL
set -u

seconds=60
while getopts s: opt; do
    case $opt in
    s) seconds=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
if (($# != 2)) || ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [-s SECONDS] DUDIRARIDAV BARE_LABEL" >&2
    exit 2
fi
dudi=$1
bare=$2

source "$(dirname "$0")/xsession.sh"
xs_start
ticks=$(getconf CLK_TCK)

# utime + stime of a process, in clock ticks.
cpu_ticks() {
    awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"
}

# Prints: name  start-up CPU s  idle CPU s/min  peak RSS MiB
measure() {
    local name=$1 title=$2
    shift 2
    xs_fresh_config >/dev/null
    xs_launch "$@"
    local pid=$XS_LAST
    if ! xs_wait_window "$title" 20; then
        echo "$name: no window appeared" >&2
        cat "$XS_TMP/program.log" >&2
        xs_stop "$pid"
        return 1
    fi
    local t0 t1
    t0=$(cpu_ticks "$pid")
    sleep "$seconds"
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "$name: ended during the measurement" >&2
        return 1
    fi
    t1=$(cpu_ticks "$pid")
    local hwm
    hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status")
    xs_stop "$pid"
    awk -v n="$name" -v a="$t0" -v b="$t1" -v hz="$ticks" -v s="$seconds" -v kb="$hwm" \
        'BEGIN {
            printf "%-12s %14.3f %16.4f %14.1f\n", n, a / hz, (b - a) / hz * 60 / s, kb / 1024
        }'
}

printf '%-12s %14s %16s %14s\n' program 'start-up CPU s' 'idle CPU s/min' 'peak RSS MiB'
status=0
measure dudiraridav "$XS_DUDI_TITLE" "$dudi" || status=1
measure bare_label "$XS_BARE_TITLE" "$bare" || status=1
echo "(${seconds} s each, clock tick 1/${ticks} s, display $DISPLAY)"
exit $status

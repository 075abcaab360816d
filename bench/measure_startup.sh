#!/usr/bin/env bash
# Time from process start to the first shown window: the clock bar with a full settings file
# against the one-label baseline, several runs each on a private X display, median reported.
#
# Usage: measure_startup.sh [-n RUNS] DUDIRARIDAV BARE_LABEL
set -u

runs=10
while getopts n: opt; do
    case $opt in
    n) runs=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
if (($# != 2)) || ! [[ $runs =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [-n RUNS] DUDIRARIDAV BARE_LABEL" >&2
    exit 2
fi
dudi=$1
bare=$2

source "$(dirname "$0")/xsession.sh"
xs_start

# One start: milliseconds until the window is visible, on stdout.
one_start() {
    local title=$1
    shift
    local t0 t1 pid
    t0=$(date +%s%N)
    xs_launch "$@"
    pid=$XS_LAST
    if ! xs_wait_window "$title" 20; then
        xs_stop "$pid"
        return 1
    fi
    t1=$(date +%s%N)
    xs_stop "$pid"
    echo $(((t1 - t0) / 1000000))
}

# Prints: name  median  min  max (ms)
measure() {
    local name=$1 title=$2 full=$3
    shift 3
    local times=() i ms dir
    # A first start warms the file cache so that every measured run starts alike.
    xs_fresh_config >/dev/null
    one_start "$title" "$@" >/dev/null
    for ((i = 0; i < runs; i++)); do
        dir=$(xs_fresh_config)
        [[ $full == full ]] && xs_write_full_settings "$dir"
        if ! ms=$(one_start "$title" "$@"); then
            echo "$name: no window appeared" >&2
            cat "$XS_TMP/program.log" >&2
            return 1
        fi
        times+=("$ms")
    done
    printf '%s\n' "${times[@]}" | sort -n | awk -v n="$name" '
        { t[NR] = $1 }
        END {
            m = NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
            printf "%-12s %10.1f %8d %8d\n", n, m, t[1], t[NR]
        }'
}

printf '%-12s %10s %8s %8s\n' program 'median ms' 'min ms' 'max ms'
status=0
measure dudiraridav "$XS_DUDI_TITLE" full "$dudi" || status=1
measure bare_label "$XS_BARE_TITLE" none "$bare" || status=1
echo "(${runs} runs each after one warm-up run, display $DISPLAY;" \
    "times include up to 10 ms of polling)"
exit $status

#!/usr/bin/env bash
# The whole fund table run (start, read, split, sum, sort, print) on a made-up export of
# 1 000 000 lines and 1 000 members, against an awk pipeline that makes the same sums, timed in
# one hyperfine run; then the run's peak resident memory.
#
# Usage: measure_funds.sh [-r RUNS] DUDIRARIDAV MAKE_FUNDS_FILE
set -u

runs=20
while getopts r: opt; do
    case $opt in
    r) runs=$OPTARG ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
if (($# != 2)) || ! [[ $runs =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [-r RUNS] DUDIRARIDAV MAKE_FUNDS_FILE" >&2
    exit 2
fi
dudi=$(realpath "$1")
maker=$2

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
file=$tmp/funds.csv
"$maker" "$file" 1000000 1000 || exit 1

# No display and no right to set the clock: the run a script over ssh would make.
dudi_cmd="env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
setpriv --bounding-set=-sys_time --inh-caps=-sys_time $dudi --funds $file"
awk_cmd="awk -F, 'NR>1{gsub(/\"/,\"\");s[\$3]+=(\$2==\"in\")?\$4:-\$4}END{for(k in s)print k\",\"s[k]}' $file | sort"

# Both must find the same sums before their times mean anything.
bash -c "$dudi_cmd" | tail -n +2 | LC_ALL=C sort >"$tmp/dudi.txt"
bash -c "$awk_cmd" | LC_ALL=C sort >"$tmp/awk.txt"
if ! cmp -s "$tmp/dudi.txt" "$tmp/awk.txt"; then
    echo "the two tables differ" >&2
    diff "$tmp/dudi.txt" "$tmp/awk.txt" | head >&2
    exit 1
fi
echo "file: $(stat -c %s "$file") bytes, $(wc -l <"$tmp/dudi.txt") members;" \
    "awk is $(readlink -f "$(command -v awk)")"

hyperfine --warmup 3 --runs "$runs" --export-json "$tmp/times.json" \
    -n dudiraridav "$dudi_cmd" -n awk "$awk_cmd" || exit 1
python3 - "$tmp/times.json" <<'PY'
import json, math, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
d, a = r["dudiraridav"], r["awk"]
ratio = a["mean"] / d["mean"]
err = ratio * math.hypot(a["stddev"] / a["mean"], d["stddev"] / d["mean"])
print(f"ratio of means: awk / dudiraridav = {ratio:.1f} ± {err:.1f}"
      f" (medians {a['median'] / d['median']:.1f})")
PY

peak=0
for _ in 1 2 3 4 5; do
    kb=$(/usr/bin/time -f %M bash -c "exec $dudi_cmd >/dev/null" 2>&1 >/dev/null | tail -n 1)
    ((kb > peak)) && peak=$kb
done
echo "peak resident memory of dudiraridav --funds: $((peak / 1024)) MiB ($peak KiB, highest of 5 runs)"

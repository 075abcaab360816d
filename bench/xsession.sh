# Shared by the measurement scripts: a private X display with a window manager, a throw-away
# settings home and no session bus, all torn down on exit. Source it; do not run it.

XS_TMP=$(mktemp -d /tmp/dudi-bench.XXXXXX)
XS_PIDS=()

xs_cleanup() {
    local pid
    for pid in "${XS_PIDS[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${XS_PIDS[@]}"; do
        wait "$pid" 2>/dev/null
    done
    rm -rf "$XS_TMP"
}
trap xs_cleanup EXIT
trap 'exit 130' INT TERM

# Starts Xvfb on a free display and openbox on it; exports DISPLAY.
xs_start() {
    local fifo="$XS_TMP/displayfd" n
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
    XS_PIDS+=($!)
    if ! read -r -t 10 n <"$fifo"; then
        echo "Xvfb did not start" >&2
        exit 1
    fi
    export DISPLAY=":$n"
    # Nothing answers on this address, so Qt finds no tray or portal service on a session bus.
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$XS_TMP/no-bus"
    export XDG_RUNTIME_DIR="$XS_TMP/runtime"
    mkdir -m 700 -p "$XDG_RUNTIME_DIR"
    export TZ=UTC
    # openbox runs its start-up command once it manages windows; one mapped earlier may stay
    # unmanaged and unmapped.
    local ready="$XS_TMP/wm-ready" i
    openbox --sm-disable --startup "touch $ready" >/dev/null 2>&1 &
    XS_PIDS+=($!)
    for ((i = 0; i < 200; i++)); do
        [[ -e $ready ]] && return 0
        sleep 0.05
    done
    echo "openbox did not start" >&2
    exit 1
}

# Gives a fresh, empty settings home; prints its path.
xs_fresh_config() {
    local dir
    dir=$(mktemp -d "$XS_TMP/config.XXXXXX")
    export XDG_CONFIG_HOME="$dir"
    echo "$dir"
}

# Waits until a visible window whose name matches the pattern exists (at most $2 seconds).
# Polls every 10 ms: xdotool's own --sync waits half a second between looks.
xs_wait_window() {
    local pattern=$1 limit_ns=$(($(date +%s%N) + ${2:-20} * 1000000000))
    while (($(date +%s%N) < limit_ns)); do
        xdotool search --onlyvisible --name "$pattern" >/dev/null 2>&1 && return 0
        sleep 0.01
    done
    return 1
}

# Runs a program without the right to set the clock, as a desktop user would start it.
xs_launch() {
    setpriv --bounding-set=-sys_time --inh-caps=-sys_time "$@" >"$XS_TMP/program.log" 2>&1 &
    XS_PIDS+=($!)
    XS_LAST=$!
}

# Ends a launched program like a desktop does and waits for it.
xs_stop() {
    local pid=$1 i
    kill -TERM "$pid" 2>/dev/null
    for ((i = 0; i < 500; i++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.01
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    local kept=() p
    for p in "${XS_PIDS[@]}"; do
        [[ $p == "$pid" ]] || kept+=("$p")
    done
    XS_PIDS=("${kept[@]}")
    return 0
}

# Writes a settings file holding every stored key, with the widest bar (all panels shown).
xs_write_full_settings() {
    local dir="$1/Brindlewick" root='HKEY_CURRENT_USER\SOFTWARE\Brindlewick\dudiraridav'
    mkdir -p "$dir"
    cat >"$dir/dudiraridav.reg" <<REG
REGEDIT4

[$root\left]
"left"=dword:000000d0

[$root\top]
"top"=dword:00000075

[$root\display_clks]
"display_clks"=dword:00001fff

[$root\popuplevel]
"popuplevel"=dword:00000004
"popup_delay"=dword:00000005
"popups_what"=dword:0000ffff

[$root\state]
"state"=dword:00000000

[$root\dstoffset]
"dstoffset"="00:00:00"

[$root\negoff]
"negoff"=dword:00000000

[$root\colors]
"green"=dword:00008000
"yellow"=dword:00008080
"red"=dword:000000ff
"bg"=dword:ff00000f
"black"=dword:ff000008

[$root\alpha]
"Popup_alpha_en"=dword:00000000
"Popup_alpha_val"=dword:000000ff
"clock_alpha_en"=dword:00000000
"clock_alpha_val"=dword:000000ff

[$root\TNA_icon]
"TNA_icon"=dword:00000000

[$root\sound]
"play_sound"=dword:00000000

[$root\debug]
"debg_mode"=dword:00000001
REG
}

readonly XS_DUDI_TITLE='^Korvan Clock - Dudiraridav 1\.5\.8$'
readonly XS_BARE_TITLE='^bare_label$'

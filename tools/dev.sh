#!/usr/bin/env bash
# Installs what is missing (Debian 12, as root), builds, then starts the bar or runs every test.
#   tools/dev.sh run    build and start the clock bar
#   tools/dev.sh test   build and run every test
#   tools/dev.sh fuzz   build the fuzz targets (Clang, sanitized) and run each for a while
#   tools/dev.sh bench  build the benchmarks (Release); bench/README.md tells how to run them
set -euo pipefail
cd "$(dirname "$0")/.."

build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-multimedia-dev libgl-dev libxcb1-dev
                libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core fonts-dejavu-extra)
test_packages=(xvfb xauth xdotool x11-utils openbox trayer faketime dbus util-linux python3
               python3-dbusmock at-spi2-core libglib2.0-bin sway xwayland qt6-wayland
               desktop-file-utils appstream dpkg-dev file
               clang clang-tidy clang-format libclang-rt-14-dev
               g++-mingw-w64-x86-64-posix wine wine64)
fuzz_packages=(clang libclang-rt-14-dev)
bench_packages=(hyperfine time mawk)

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

apt_updated=""
apt_update_once() {
    [[ -n $apt_updated ]] || apt-get update -qq
    apt_updated=1
}

install_missing() {
    local missing=()
    for p in "$@"; do
        installed "$p" || missing+=("$p")
    done
    if ((${#missing[@]})); then
        apt_update_once
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

# chrony serves time to the SNTP tests on loopback, started by the tests themselves with -x (it
# never touches the clock). Installing its package would set up a daemon that keeps this
# machine's clock and would replace its time service (systemd-timesyncd on a fresh Debian 12),
# so only the package's files are unpacked into the build tree: nothing is installed, nothing
# runs as a service. Prints the unpacked chronyd's path.
test_chronyd() {
    local dir=$PWD/build/test-tools/chrony
    if [[ ! -x $dir/usr/sbin/chronyd ]]; then
        local download
        download=$(mktemp -d)
        {
            apt_update_once
            (cd "$download" && apt-get download -qq -o APT::Sandbox::User=root chrony)
            rm -rf "$dir"
            mkdir -p "$dir"
            dpkg-deb -x "$download"/chrony_*.deb "$dir"
        } >&2
        rm -rf "$download"
    fi
    echo "$dir/usr/sbin/chronyd"
}

# build DIR [CMAKE OPTIONS...]: configures and builds everything in DIR.
build() {
    local dir=$1
    shift
    cmake -G Ninja -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir"
}

# run_tests DIR [CTEST OPTIONS...]: runs the tests, then lists every skipped one and fails on a
# skip that an absent capability of the machine does not explain (tools/skipped-tests.py).
run_tests() {
    local dir=$1
    shift
    local report=$PWD/$dir/Testing/report.xml
    ctest --test-dir "$dir" --output-on-failure --timeout 300 -j2 --output-junit "$report" \
        --test-output-size-passed 4000000 "$@"
    python3 tools/skipped-tests.py "$report"
}

sanitized=(-DCMAKE_CXX_COMPILER=clang++ -DDUDI_SANITIZE=ON -DDUDI_BUILD_BENCH=OFF)

case "${1:-}" in
run)
    install_missing "${build_packages[@]}"
    cmake -G Ninja -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build --target dudiraridav
    exec ./build/bin/dudiraridav
    ;;
test)
    install_missing "${build_packages[@]}" "${test_packages[@]}"
    chronyd=$(test_chronyd)
    # The suite as shipped (GCC): unit, window and end-to-end tests, the package, the Windows
    # tests under wine and clang-tidy.
    build build -DDUDI_CHRONYD="$chronyd"
    run_tests build
    # The same suite built with AddressSanitizer and UndefinedBehaviorSanitizer (Clang), where
    # any report fails a test, and every fuzz target run for a bounded time.
    build build-sanitize "${sanitized[@]}" -DDUDI_CHRONYD="$chronyd"
    run_tests build-sanitize --label-exclude fuzz
    # Verbose, for the number of inputs each fuzz target tried.
    run_tests build-sanitize --label-regex fuzz --verbose
    ;;
fuzz)
    install_missing "${build_packages[@]}" "${fuzz_packages[@]}"
    build build-sanitize "${sanitized[@]}"
    run_tests build-sanitize --label-regex fuzz --verbose
    ;;
bench)
    install_missing "${build_packages[@]}" "${bench_packages[@]}"
    cmake -G Ninja -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DDUDI_BUILD_TESTS=OFF >/dev/null
    cmake --build build-bench
    ;;
*)
    echo "usage: $0 run|test|fuzz|bench" >&2
    exit 2
    ;;
esac

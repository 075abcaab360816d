#!/usr/bin/env bash
# Installs what is missing (Debian 12, as root), builds, then starts the bar or runs every test.
#   tools/dev.sh run    build and start the clock bar
#   tools/dev.sh test   build and run every test
#   tools/dev.sh fuzz   build the fuzz targets (Clang, sanitized) and run each for a while
#   tools/dev.sh bench  build the benchmarks (Release); bench/README.md tells how to run them
set -euo pipefail
cd "$(dirname "$0")/.."

build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-multimedia-dev libgl-dev
                libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core fonts-dejavu-extra)
test_packages=(xvfb xauth xdotool x11-utils x11-apps openbox trayer faketime dbus util-linux python3
               python3-dbusmock at-spi2-core libglib2.0-bin sway xwayland qt6-wayland
               desktop-file-utils appstream dpkg-dev file
               clang clang-tidy libclang-rt-14-dev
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

# chrony serves time to the SNTP tests on loopback, started by the tests themselves. Its package
# would start a daemon that keeps this machine's clock and would take the place of any other time
# service, so it is installed only where it replaces nothing, its service kept from starting
# during the install and disabled after it. Elsewhere the tests that need it are skipped.
install_test_ntp_server() {
    installed chrony && return
    apt_update_once
    local plan
    plan=$(apt-get install -s -qq --no-install-recommends chrony)
    if grep -q '^Remv' <<<"$plan"; then
        echo "note: chrony would replace this machine's time service; its tests are skipped" >&2
        return
    fi
    local own_policy=""
    if [[ ! -e /usr/sbin/policy-rc.d ]]; then
        printf '#!/bin/sh\nexit 101\n' >/usr/sbin/policy-rc.d
        chmod 755 /usr/sbin/policy-rc.d
        own_policy=1
    fi
    local status=0
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends chrony || status=$?
    [[ -z $own_policy ]] || rm -f /usr/sbin/policy-rc.d
    if [[ -d /run/systemd/system ]]; then
        systemctl disable --now chrony.service >/dev/null 2>&1 || true
    else
        update-rc.d chrony disable >/dev/null 2>&1 || true
    fi
    return "$status"
}

# build DIR [CMAKE OPTIONS...]: configures and builds everything in DIR.
build() {
    local dir=$1
    shift
    cmake -G Ninja -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir"
}

# run_tests DIR [CTEST OPTIONS...]
run_tests() {
    local dir=$1
    shift
    ctest --test-dir "$dir" --output-on-failure --timeout 300 -j2 "$@"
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
    install_test_ntp_server
    # The suite as shipped (GCC): unit, window and end-to-end tests, the package, the Windows
    # tests under wine and clang-tidy.
    build build
    run_tests build
    # The same suite built with AddressSanitizer and UndefinedBehaviorSanitizer (Clang), where
    # any report fails a test, and every fuzz target run for a bounded time.
    build build-sanitize "${sanitized[@]}"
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

#!/usr/bin/env bash
# Installs what is missing (Debian 12, as root), builds, then starts the bar or runs every test.
#   tools/dev.sh run    build and start the clock bar
#   tools/dev.sh test   build and run every test
set -euo pipefail
cd "$(dirname "$0")/.."

build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-multimedia-dev libgl-dev
                libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core fonts-dejavu-extra)
test_packages=(xvfb xauth xdotool x11-utils x11-apps openbox trayer faketime dbus util-linux python3
               desktop-file-utils appstream dpkg-dev file
               clang clang-tidy libclang-rt-14-dev
               g++-mingw-w64-x86-64-posix wine wine64)

install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if ((${#missing[@]})); then
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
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

case "${1:-}" in
run)
    install_missing "${build_packages[@]}"
    cmake -G Ninja -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build --target dudiraridav
    exec ./build/bin/dudiraridav
    ;;
test)
    install_missing "${build_packages[@]}" "${test_packages[@]}"
    # The suite as shipped (GCC): unit, window and end-to-end tests, the package, the Windows
    # tests under wine and clang-tidy.
    build build
    run_tests build
    # The same suite built with AddressSanitizer and UndefinedBehaviorSanitizer (Clang), where
    # any report fails a test, and every fuzz target run for a bounded time.
    build build-sanitize -DCMAKE_CXX_COMPILER=clang++ -DDUDI_SANITIZE=ON -DDUDI_BUILD_BENCH=OFF
    run_tests build-sanitize --label-exclude fuzz
    # Verbose, for the number of inputs each fuzz target tried.
    run_tests build-sanitize --label-regex fuzz --verbose
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

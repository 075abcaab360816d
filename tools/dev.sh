#!/usr/bin/env bash
# Installs what is missing (Debian 12, as root), builds, then starts the bar or runs every test.
#   tools/dev.sh run    build and start the clock bar
#   tools/dev.sh test   build and run every test
#   tools/dev.sh fuzz   build the fuzz targets with Clang and run their seed files
#   tools/dev.sh bench  build the benchmarks (Release); bench/README.md tells how to run them
set -euo pipefail
cd "$(dirname "$0")/.."

build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-multimedia-dev libgl-dev
                libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core fonts-dejavu-extra)
test_packages=(xvfb xauth xdotool x11-utils x11-apps openbox trayer faketime dbus util-linux python3)
fuzz_packages=(clang libclang-rt-14-dev)
bench_packages=(hyperfine time mawk)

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

build() {
    cmake -G Ninja -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build "$@"
}

case "${1:-}" in
run)
    install_missing "${build_packages[@]}"
    build --target dudiraridav
    exec ./build/bin/dudiraridav
    ;;
test)
    install_missing "${build_packages[@]}" "${test_packages[@]}"
    build
    ctest --test-dir build --output-on-failure --timeout 300 -j2
    ;;
fuzz)
    install_missing "${build_packages[@]}" "${fuzz_packages[@]}"
    CC=clang CXX=clang++ cmake -G Ninja -S . -B build-fuzz -DDUDI_WITH_UI=OFF -DDUDI_BUILD_BENCH=OFF >/dev/null
    cmake --build build-fuzz --target regfile_fuzz funds_fuzz
    ctest --test-dir build-fuzz -R _fuzz_seeds --output-on-failure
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

#!/usr/bin/env bash
# Installs what is missing (Debian 12, as root), builds, then starts the bar or runs every test.
#   tools/dev.sh run    build and start the clock bar
#   tools/dev.sh test   build and run every test
set -euo pipefail
cd "$(dirname "$0")/.."

build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-multimedia-dev libgl-dev
                libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core fonts-dejavu-extra)
test_packages=(xvfb xauth xdotool x11-utils x11-apps openbox trayer faketime dbus util-linux python3
               desktop-file-utils)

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
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac

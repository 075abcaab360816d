#!/bin/sh
# Fails on an include that points against the layers: core/ and ports/ are plain C++ (no Qt) and
# see only each other; platform/ adds itself; ui/ adds itself; only app/ sees everything.
#   check-layers.sh SOURCE_DIR
set -u
cd "$1" || exit 2
status=0
check() { # folder, pattern of forbidden includes, what it means
    found=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($2)" "$1" --include='*.h' --include='*.cpp')
    if [ -n "$found" ]; then
        printf '%s\n%s\n' "$1/ $3:" "$found"
        status=1
    fi
}
check core 'platform/|ui/|app/|tests/|Q[A-Za-z]|qt' 'is plain C++ and sees only core/ and ports/'
check ports 'platform/|ui/|app/|tests/|Q[A-Za-z]|qt' 'is plain C++ and sees only core/ and ports/'
check platform 'ui/|app/|tests/' 'sees no windows'
check ui 'app/|tests/' 'sees no composition root'
[ $status -eq 0 ] && echo "layers hold"
exit $status

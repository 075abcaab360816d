#!/bin/sh
# The layer check fails on a tree where core/ includes a window's header or Qt, and passes on
# the same tree without them.
#   catch_forbidden_include.sh CHECK_SCRIPT
set -u
tree=$(mktemp -d) || exit 2
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/core" "$tree/ports" "$tree/platform" "$tree/ui"
printf '#include "ports/Clock.h"\n' > "$tree/core/Fine.h"
sh "$1" "$tree" > /dev/null || { echo "a clean tree was refused"; exit 1; }
for bad in '#include "ui/Unit1.h"' '#include <QString>' '  #  include "platform/Pictures.h"'; do
    printf '%s\n' "$bad" > "$tree/core/Bad.h"
    if sh "$1" "$tree" > /dev/null; then
        echo "not caught: $bad"
        exit 1
    fi
done
echo "every forbidden include caught"

#!/bin/sh
# Runs a test program with a name resolver that asks only loopback, where no name server
# listens: a name that is not in /etc/hosts is then "not found" at once, and no lookup of a
# test ever leaves the machine. Needs a private mount namespace (root, as the tests run).
exec unshare --mount --propagation private sh -c '
    set -e
    conf=$(mktemp)
    echo "nameserver 127.0.0.1" > "$conf"
    mount --bind "$conf" /etc/resolv.conf
    rm "$conf"
    exec "$@"' loopback_resolver "$@"

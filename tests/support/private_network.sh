#!/bin/sh
# Runs a test program on a network of its own: loopback alone, so that nothing it does can
# leave the machine and any port is free, and a name resolver that asks only loopback, where
# no name server listens (a name not in /etc/hosts is "not found" at once). The host names in
# DUDI_LOOPBACK_NAMES (space-separated) are loopback there, so that a test can serve a public
# name on its own machine. Needs private network and mount namespaces (root, as the tests run).
exec unshare --net --mount --propagation private sh -c '
    set -e
    ip link set lo up
    conf=$(mktemp)
    echo "nameserver 127.0.0.1" > "$conf"
    mount --bind "$conf" /etc/resolv.conf
    rm "$conf"
    if [ -n "${DUDI_LOOPBACK_NAMES:-}" ]; then
        hosts=$(mktemp)
        cat /etc/hosts > "$hosts"
        echo "127.0.0.1 $DUDI_LOOPBACK_NAMES" >> "$hosts"
        mount --bind "$hosts" /etc/hosts
        rm "$hosts"
    fi
    exec "$@"' private_network "$@"

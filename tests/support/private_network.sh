#!/bin/sh
# Runs a test program on a network of its own: loopback alone, so that nothing it does can
# leave the machine and any port is free, and a name resolver that asks only loopback, where
# no name server listens (a name not in /etc/hosts is "not found" at once). Needs private
# network and mount namespaces (root, as the tests run).
exec unshare --net --mount --propagation private sh -c '
    set -e
    ip link set lo up
    conf=$(mktemp)
    echo "nameserver 127.0.0.1" > "$conf"
    mount --bind "$conf" /etc/resolv.conf
    rm "$conf"
    exec "$@"' private_network "$@"

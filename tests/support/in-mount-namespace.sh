#!/usr/bin/env bash
# in-mount-namespace.sh COMMAND [ARGS...]
#
# Runs COMMAND as root of a private user and mount namespace, where a test
# may mount a small full tmpfs or bind a folder read-only over itself: writes
# there fail for root as well, which file permissions never do. The mounts
# end with the command; nothing outside the namespace sees them.
set -eu
if [ -z "${BROVIX_MOUNT_NAMESPACE:-}" ]; then
  export BROVIX_MOUNT_NAMESPACE=1
  exec unshare --user --map-root-user --mount --propagation private "$0" "$@"
fi
exec "$@"

#!/usr/bin/env bash
# Tries the README's two commands the way a newcomer meets them: in a fresh
# minimal Debian 12 root with only git, sudo and ca-certificates added, once
# as root and once as a user with sudo. Too slow for every CI run (it
# downloads and builds everything twice); run it by hand, as root:
#
#   tests/install/fresh-debian.sh [WORKDIR]
#
# WORKDIR (default /var/tmp/brovix-fresh) keeps the roots and the logs:
#   run-root.log  test-root.log  run-user.log  test-user.log  summary.txt
# MIRROR overrides the Debian mirror, WHICH=run|test|both limits the work,
# WHO=root|user|both chooses the runs.
set -euo pipefail

[ "$(id -u)" -eq 0 ] || { echo "fresh-debian: run as root (debootstrap and mounts need it)" >&2; exit 2; }
here=$(cd "$(dirname "$0")/../.." && pwd)
work=${1:-/var/tmp/brovix-fresh}
mirror=${MIRROR:-http://deb.debian.org/debian}
which=${WHICH:-both}
who=${WHO:-both}
mkdir -p "$work"
summary=$work/summary.txt
: >"$summary"

# The host's tools for the check itself (never inside the fresh roots).
need=()
for p in debootstrap xvfb x11-utils xdotool git; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

base=$work/base.tar
if [ ! -s "$base" ]; then
  rm -rf "$work/base"
  debootstrap --variant=minbase --include=git,sudo,ca-certificates bookworm "$work/base" "$mirror"
  tar -C "$work/base" -cf "$base" .
  rm -rf "$work/base"
fi

# A fresh root from the base, with the project cloned as a newcomer would.
make_root() {
  local root=$1
  rm -rf "$root"
  mkdir -p "$root"
  tar -C "$root" -xf "$base"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  chroot "$root" useradd -m -s /bin/bash dev
  echo 'dev ALL=(ALL) NOPASSWD: ALL' >"$root/etc/sudoers.d/dev"
  git clone -q "$here" "$root/home/dev/brovix"
  chroot "$root" chown -R dev:dev /home/dev/brovix
}

# Runs a command in the root with its own mount namespace and pivot_root,
# not chroot: a chrooted process may not create user namespaces, which the
# service tests need. $display (if set) is shared from the host's Xvfb.
in_root() {
  local root=$1 user=$2
  shift 2
  unshare --mount --propagation private bash -s "$root" "$user" "${display:-}" "$@" <<'EOS'
set -e
root=$1 user=$2 display=$3
shift 3
mount --bind "$root" "$root"
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --rbind /sys "$root/sys"
mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
if [ -n "$display" ]; then
  mkdir -p "$root/tmp/.X11-unix"
  mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
fi
mkdir -p "$root/.oldroot"
cd "$root"
pivot_root . .oldroot
umount -l /.oldroot
cd /
cmd="cd ~/brovix 2>/dev/null || cd /home/dev/brovix; $*"
env_vars="PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8"
[ -n "$display" ] && env_vars="$env_vars DISPLAY=$display"
if [ "$user" = root ]; then
  exec env -i HOME=/root $env_vars bash -lc "$cmd"
else
  exec env -i HOME=/home/$user USER=$user $env_vars setpriv --reuid="$user" --regid="$user" --init-groups bash -lc "$cmd"
fi
EOS
}

stamp() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", b - a }'; }

# ./build.sh run: the time from "packages ready" to a mapped Brovix window.
try_run() {
  local who=$1 root=$work/root-$1-run log=$work/run-$1.log
  make_root "$root"
  local xlog=$work/xvfb-$who.log dfile=$work/display-$who
  : >"$dfile"
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$dfile" >"$xlog" 2>&1 &
  local xpid=$!
  for _ in $(seq 1 100); do [ -s "$dfile" ] && break; sleep 0.1; done
  display=":$(head -n1 "$dfile" | tr -d '[:space:]')"
  local start
  start=$(stamp)
  # Emptied first: a look at the last run's log would take its lines for this one's.
  : >"$log"
  in_root "$root" "$who" ./build.sh run >"$log" 2>&1 &
  local pid=$!
  local ready= mapped=
  while kill -0 "$pid" 2>/dev/null; do
    if [ -z "$ready" ] && grep -q "packages ready" "$log"; then ready=$(stamp); fi
    if [ -n "$ready" ] && DISPLAY=$display timeout 5 xdotool search --onlyvisible --classname brovix >/dev/null 2>&1; then
      mapped=$(stamp)
      break
    fi
    sleep 0.5
  done
  sleep 2
  DISPLAY=$display xwd -root -silent >"$work/run-$who.xwd" 2>/dev/null || true
  pkill -f "$root/.*brovix" 2>/dev/null || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  kill "$xpid" 2>/dev/null || true
  unset display
  if [ -n "$mapped" ]; then
    echo "run as $who: packages installed in $(elapsed "$start" "$ready") s; window mapped $(elapsed "$ready" "$mapped") s after the packages were ready" | tee -a "$summary"
  else
    echo "run as $who: FAILED, no window (see $log)" | tee -a "$summary"
  fi
}

# ./build.sh test: its closing lines.
try_test() {
  local who=$1 root=$work/root-$1-test log=$work/test-$1.log
  make_root "$root"
  local start status=0
  start=$(stamp)
  in_root "$root" "$who" ./build.sh test >"$log" 2>&1 || status=$?
  echo "test as $who: exit $status after $(elapsed "$start" "$(stamp)") s: $(grep -E 'tests passed|tests failed' "$log" | tail -n1)" | tee -a "$summary"
}

for w in root user; do
  [ "$who" = both ] || [ "$who" = "$w" ] || continue
  name=$w
  [ "$w" = user ] && name=dev
  if [ "$which" = both ] || [ "$which" = run ]; then try_run "$name"; fi
  if [ "$which" = both ] || [ "$which" = test ]; then try_test "$name"; fi
done
cat "$summary"

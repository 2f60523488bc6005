#!/usr/bin/env bash
# Runs one test program with XDG folders of its own, so that no test touches a
# real user's files, on Qt's offscreen platform or on a private Xvfb server.
set -u
mode=--offscreen
case "${1:-}" in --offscreen|--x11) mode=$1; shift ;; esac

tmp=$(mktemp -d "${TMPDIR:-/tmp}/brovix-test.XXXXXX")
mkdir -p "$tmp/data" "$tmp/config" "$tmp/run" "$tmp/home"
chmod 700 "$tmp/run"
export XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp/run"
export XDG_CACHE_HOME="$tmp/home/.cache"
export BROVIX_TEST_TMP="$tmp"
unset DBUS_SESSION_BUS_ADDRESS
[ -n "${BROVIX_ARTIFACTS:-}" ] && mkdir -p "$BROVIX_ARTIFACTS"

xpid=
cleanup() {
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

if [ "$mode" = --x11 ]; then
  # -displayfd lets the server pick a free display itself, so parallel tests
  # never race for one.
  exec 3<> "$tmp/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$tmp/xvfb.log" 2>&1 &
  xpid=$!
  for _ in $(seq 1 100); do
    [ -s "$tmp/display" ] && break
    sleep 0.05
  done
  if [ ! -s "$tmp/display" ]; then
    echo "run-test: Xvfb did not start" >&2
    cat "$tmp/xvfb.log" >&2
    exit 1
  fi
  export DISPLAY=":$(head -n1 "$tmp/display" | tr -d '[:space:]')"
  export QT_QPA_PLATFORM=xcb
else
  export QT_QPA_PLATFORM=offscreen
fi

# A skip hides a test while the summary says all passed: only the reasons in
# tests/support/allowed-skips.txt (a missing optional tool) may skip.
allowed=()
while IFS= read -r reason; do
  case "$reason" in
    ''|'#'*) ;;
    'not-root: '*) [ "$(id -u)" -ne 0 ] && allowed+=("${reason#not-root: }") ;;
    *) allowed+=("$reason") ;;
  esac
done < "$(dirname "$0")/support/allowed-skips.txt"

"$@" 2>&1 | tee "$tmp/output"
status=${PIPESTATUS[0]}
while IFS= read -r skip; do
  ok=0
  for reason in "${allowed[@]}"; do
    case "$skip" in *"$reason"*) ok=1 ;; esac
  done
  if [ "$ok" = 0 ]; then
    echo "run-test: skipped for a reason that is not allowed: $skip" >&2
    [ "$status" -ne 0 ] || status=1
  fi
done < <(grep -E '^SKIP +: ' "$tmp/output")
exit "$status"

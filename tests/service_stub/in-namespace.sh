#!/usr/bin/env bash
# in-namespace.sh [options] -- COMMAND [ARGS...]
#
# Runs COMMAND in a private user, network and mount namespace where the
# service hosts resolve to loopback addresses and the stand-in service holds
# the real ports 80 and 443 on them, with a test CA trusted the way the
# system trusts its own CAs. Nothing outside the namespace is touched; the
# namespace, its mounts and the stand-in end with the command.
#
#   --genpy DIR          Python code made from the test interface (required)
#   --host NAME=ADDRESS  a host that resolves to ADDRESS (127.x.y.z), where the
#                        stand-in listens with a certificate for NAME; repeatable
#   --work DIR           folder for certificates, control and record (default:
#                        a fresh temporary folder, removed afterwards)
#   --consumer-secret S  the secret the stand-in expects in logins and metrics
#   --secret-from FILE   the same, read from the build's generated configuration
#                        header (so that it never stands in a command line)
#   --control-json TEXT  the stand-in's first control file
#
# COMMAND sees BROVIX_STANDIN_DIR, BROVIX_STANDIN_CONTROL, BROVIX_STANDIN_RECORD,
# BROVIX_STANDIN_CA (the test CA, PEM) and BROVIX_STANDIN_HOSTS ("NAME=ADDRESS ...").
# Its exit status is the script's.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
python=${BROVIX_PYTHON:-/usr/bin/python3}

if [ -z "${BROVIX_STANDIN_NAMESPACE:-}" ]; then
  export BROVIX_STANDIN_NAMESPACE=1
  # -r: our user becomes root of the new user namespace (as root, too), which
  # may bind ports 80 and 443 and bind-mount over /etc in its own namespaces.
  exec unshare --user --map-root-user --net --mount --propagation private "$0" "$@"
fi

genpy=
work=
secret=0000000000000000
control_json='{}'
hosts=()
while [ $# -gt 0 ]; do
  case "$1" in
    --genpy) genpy=$2; shift 2 ;;
    --host) hosts+=("$2"); shift 2 ;;
    --work) work=$2; shift 2 ;;
    --consumer-secret) secret=$2; shift 2 ;;
    --secret-from)
      secret=$(sed -n 's/^#define BROVIX_CONSUMER_SECRET "\([0-9a-f]*\)"$/\1/p' "$2")
      shift 2 ;;
    --control-json) control_json=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "in-namespace.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ -n "$genpy" ] && [ $# -gt 0 ] && [ ${#hosts[@]} -gt 0 ] || {
  echo "usage: in-namespace.sh --genpy DIR --host NAME=ADDRESS... -- COMMAND..." >&2
  exit 2
}

keep_work=1
if [ -z "$work" ]; then
  work=$(mktemp -d)
  keep_work=0
fi
mkdir -p "$work"
standin_pid=
cleanup() {
  if [ -n "$standin_pid" ]; then
    kill "$standin_pid" 2>/dev/null || true
    wait "$standin_pid" 2>/dev/null || true
  fi
  [ "$keep_work" = 1 ] || rm -rf "$work"
}
trap cleanup EXIT

ip link set lo up

names=()
listens=()
for h in "${hosts[@]}"; do
  names+=("${h%%=*}")
  listens+=(--listen "${h#*=}=${h%%=*}")
done

bash "$here/make-certs.sh" "$work/certs" "${names[@]}"

# Name resolution: the system's file plus our hosts, bind-mounted over it.
cp /etc/hosts "$work/hosts"
for h in "${hosts[@]}"; do
  printf '%s %s\n' "${h#*=}" "${h%%=*}" >> "$work/hosts"
done
mount --bind "$work/hosts" /etc/hosts

# Trust: Qt looks CAs up by subject hash in /etc/ssl/certs, so a copy of the
# whole folder with the test CA and its hash link goes over it.
mkdir -p "$work/ssl-certs"
# Links stay links; ownership stays ours (a normal user cannot keep root's).
cp -RP /etc/ssl/certs/. "$work/ssl-certs/"
cp "$work/certs/ca.pem" "$work/ssl-certs/brovix-test-ca.pem"
hash=$(cat "$work/certs/ca.hash")
n=0
while [ -e "$work/ssl-certs/$hash.$n" ]; do n=$((n + 1)); done
ln -s brovix-test-ca.pem "$work/ssl-certs/$hash.$n"
if [ -f "$work/ssl-certs/ca-certificates.crt" ]; then
  cat "$work/certs/ca.pem" >> "$work/ssl-certs/ca-certificates.crt"
fi
mount --bind "$work/ssl-certs" /etc/ssl/certs

control=$work/control.json
record=$work/record.jsonl
printf '%s\n' "$control_json" > "$control"
: > "$record"
rm -f "$work/ready"
BROVIX_STANDIN_SECRET=$secret "$python" "$here/standin.py" --genpy "$genpy" --certs "$work/certs" \
  "${listens[@]}" --control "$control" --record "$record" --ready "$work/ready" &
standin_pid=$!
for _ in $(seq 1 200); do
  [ -s "$work/ready" ] && break
  kill -0 "$standin_pid" 2>/dev/null || { echo "in-namespace.sh: the stand-in did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$work/ready" ] || { echo "in-namespace.sh: the stand-in is not ready" >&2; exit 1; }

export BROVIX_STANDIN_DIR=$work BROVIX_STANDIN_CONTROL=$control BROVIX_STANDIN_RECORD=$record
export BROVIX_STANDIN_CA=$work/certs/ca.pem BROVIX_STANDIN_HOSTS="${hosts[*]}"
status=0
"$@" || status=$?
exit $status

#!/usr/bin/env bash
# make-certs.sh DIR HOST...: a test CA and, per host, the certificates the
# stand-in offers: good-HOST (signed by the CA, the host as CN and SAN),
# expired-HOST (the same, valid only in 2020), self-HOST (self-signed), and
# one wrongname (signed by the CA for another name). EC keys: quick to make.
set -euo pipefail
dir=$1
shift
mkdir -p "$dir"
cd "$dir"
key() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:prime256v1 -out "$1" 2>/dev/null; }

key ca.key
openssl req -x509 -new -key ca.key -out ca.pem -days 3 -subj "/CN=Brovix Test CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null

mkdir -p ca-db
: > ca-db/index.txt
echo 1000 > ca-db/serial
cat > ca.cnf <<CNF
[ ca ]
default_ca = test
[ test ]
database = $PWD/ca-db/index.txt
new_certs_dir = $PWD/ca-db
serial = $PWD/ca-db/serial
default_md = sha256
policy = any
unique_subject = no
copy_extensions = none
[ any ]
commonName = supplied
CNF

# sign NAME CN START END: NAME.key and NAME.pem for CN, signed by the CA.
sign() {
  local name=$1 cn=$2 start=$3 end=$4
  key "$name.key"
  openssl req -new -key "$name.key" -subj "/CN=$cn" -out "$name.csr" 2>/dev/null
  printf 'subjectAltName=DNS:%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$cn" > "$name.ext"
  openssl ca -batch -config ca.cnf -cert ca.pem -keyfile ca.key -in "$name.csr" -out "$name.pem" \
    -notext -startdate "$start" -enddate "$end" -extfile "$name.ext" 2>/dev/null
  rm -f "$name.csr" "$name.ext"
}

today=$(date -u -d '-1 day' +%Y%m%d%H%M%SZ)
later=$(date -u -d '+2 days' +%Y%m%d%H%M%SZ)
for host in "$@"; do
  sign "good-$host" "$host" "$today" "$later"
  sign "expired-$host" "$host" 20200101000000Z 20200201000000Z
  key "self-$host.key"
  openssl req -x509 -new -key "self-$host.key" -out "self-$host.pem" -days 3 -subj "/CN=$host" \
    -addext "subjectAltName=DNS:$host" 2>/dev/null
done
sign wrongname wrong-name.invalid "$today" "$later"
echo "$(openssl x509 -hash -noout -in ca.pem)" > ca.hash

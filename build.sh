#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   ./build.sh run  [brovix arguments]   install what is missing, build, start Brovix
#   ./build.sh test                      install what is missing, build, run every test
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${BROVIX_BUILD_DIR:-$here/build}

build_packages=(
  cmake ninja-build g++ pkg-config
  qtbase5-dev qtbase5-dev-tools libqt5svg5-dev libqt5webkit5-dev qtwebengine5-dev libqt5x11extras5-dev
  libx11-dev libxcb1-dev libxcb-keysyms1-dev qt5-image-formats-plugins qttools5-dev-tools
  libthrift-dev libboost-dev qtkeychain-qt5-dev libsecret-1-0 libssl-dev zlib1g-dev fonts-roboto-slab fonts-dejavu-core
)
test_packages=(
  xvfb xauth xdotool x11-utils trayer dbus dbus-x11 gnome-keyring python3 python3-dbus python3-gi python3-thrift python3-six thrift-compiler
  iproute2 util-linux openssl pngcheck poppler-utils clang libclang-rt-14-dev libbenchmark-dev
)

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "build.sh: these packages are missing and sudo is not installed: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
  fi
  # sudo drops the caller's environment, so the setting goes in through env.
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# configure_and_build TESTS=ON|OFF [targets...]
configure_and_build() {
  local tests=$1
  shift
  echo "build.sh: packages ready, building in $build"
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBROVIX_TESTS="$tests" >/dev/null
  cmake --build "$build" -j "$(nproc)" ${1:+--target "$@"}
}

cmd=${1:-}
[ $# -gt 0 ] && shift
case "$cmd" in
  run)
    install_missing "${build_packages[@]}"
    # Only the program: the tests take minutes and packages of their own.
    configure_and_build OFF brovix
    if [ -z "${DISPLAY:-}" ]; then
      echo "build.sh: Brovix is built ($build/brovix) but needs an X11 session to start: DISPLAY is not set." >&2
      exit 1
    fi
    exec "$build/brovix" "$@"
    ;;
  test)
    install_missing "${build_packages[@]}" "${test_packages[@]}"
    # The fuzzers need clang's libFuzzer; they run for a bounded time each,
    # before the main suite so that its summary closes the run.
    fuzz=${BROVIX_FUZZ_BUILD_DIR:-$here/build-fuzz}
    CC=clang CXX=clang++ cmake -S "$here" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBROVIX_FUZZ=ON >/dev/null
    cmake --build "$fuzz" -j "$(nproc)" --target brovix_fuzzers
    ctest --test-dir "$fuzz" -L fuzz --output-on-failure -j "$(nproc)"
    configure_and_build ON
    # The write-failure tests make disks fail in a namespace of their own,
    # which holds for root too; their names show that they ran, not skipped.
    echo "build.sh: write-failure tests, as $(id -un):"
    ctest --test-dir "$build" -L mounts -V --timeout 600 > "$build/write-failures.log" 2>&1 || {
      cat "$build/write-failures.log"; exit 1; }
    grep -E '^[0-9]+: (PASS|SKIP|FAIL!) +: .*Fail' "$build/write-failures.log" | sed 's/^[0-9]*: /  /'
    ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600
    ;;
  *)
    echo "usage: $0 run [arguments] | test" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# Installs from Debian's packages whatever this machine lacks for building, testing and the demo.
set -euo pipefail
packages=(cmake g++ clang clang-format clang-tidy git libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
          tcl8.6-dev tk8.6-dev xvfb xauth x11-utils imagemagick)
packages+=(valgrind)  # scripts/memcheck.sh
packages+=(python3)  # runs tests/recorded
packages+=(python3-dev pybind11-dev python3-numpy python3-pytest)  # the package nuvari and its tests
packages+=(python3-ephem python3-matplotlib)  # tools/accuracy
packages+=(libnova-dev liberfa-dev)  # bench_peers (-DNUVARI_BENCH_PEERS=ON)
packages+=(dpkg-dev file pkg-config)  # scripts/check-packages.sh: cpack and its checks
packages+=(libcli11-dev libfmt-dev tzdata tmux)  # tools/nuvari and its tests
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"

#!/usr/bin/env bash
# Builds the library, registers it for this user and starts the demonstration.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
build/release/bin/regcomponent build/release/lib/libnuvari.so
echo '{"member": "Pie"}' | build/release/bin/autocall nuvari2.nuvari1

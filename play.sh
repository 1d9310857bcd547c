#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game; options pass through (see --help).
set -euo pipefail
cd "$(dirname "$0")"
bash tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIE_TESTS=OFF -DPIE_BENCH=OFF > /dev/null
cmake --build build --target pie-party -j"$(nproc)"
exec ./build/pie-party "$@"

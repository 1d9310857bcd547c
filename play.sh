#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game; options pass through (see --help).
set -euo pipefail
cd "$(dirname "$0")"
bash tools/deps.sh
# The same build tree and settings as ./test.sh, so switching between the two rebuilds nothing.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIE_WERROR=ON > /dev/null
cmake --build build --target pie-party packages -j"$(nproc)"
exec ./build/pie-party "$@"

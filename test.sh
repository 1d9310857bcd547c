#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the suite with
# warnings as errors, then once more under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/deps.sh --test
jobs="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIE_WERROR=ON > /dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs" --timeout 300)

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPIE_WERROR=ON -DPIE_SANITIZE=ON -DPIE_BENCH=OFF > /dev/null
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j"$jobs" --timeout 600)

#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the suite with
# warnings as errors, then once more under AddressSanitizer and UBSan, the
# fuzz targets, and the web version in a browser.
set -euo pipefail
cd "$(dirname "$0")"
source tools/phases.sh
bash tools/deps.sh --test
bash tools/check_layers.sh  # no source file includes a header of a layer above its own
jobs="$(nproc)"

# The release build also builds the benchmarks and tools, so they keep compiling; the
# other two builds make only what their pass runs. Debug information is line tables
# only (traces keep their files and lines): a quarter less compile time.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIE_WERROR=ON -DPIE_LINE_TABLES=ON > /dev/null
phase "release build" cmake --build build -j"$jobs"
phase "release tests" bash -c "cd build && ctest --output-on-failure -j$jobs --timeout 300"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPIE_WERROR=ON -DPIE_SANITIZE=ON -DPIE_BENCH=OFF \
  -DPIE_TOOLS=OFF -DPIE_LINE_TABLES=ON > /dev/null
phase "sanitizer build" cmake --build build-sanitize -j"$jobs"
phase "sanitizer tests" bash -c "cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j$jobs --timeout 600"

# libFuzzer: a small clang build of the fuzz targets only, then each runs for 20 seconds, $jobs at a time.
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIE_FUZZ=ON \
  -DPIE_TESTS=OFF -DPIE_BENCH=OFF -DPIE_TOOLS=OFF -DPIE_LINE_TABLES=ON > /dev/null
phase "fuzz build" cmake --build build-fuzz -j"$jobs" --target fuzz-targets
phase "fuzz runs" bash tools/run_fuzzers.sh build-fuzz 20 "$jobs"

# The web version: Emscripten builds it (the libraries it lacks once, from Debian's sources, kept
# in build-web/deps), then headless Chromium plays it against the desktop program's pictures.
# Each has a time limit of its own (about three times its length on two cores), so a hang fails
# here and soon.
phase "web build" timeout --kill-after=30 1200 env PIE_JOBS="$jobs" bash tools/build_web.sh build-web build
phase "web tests" timeout --kill-after=30 600 bash tests/web/run.sh build-web build/pie-party

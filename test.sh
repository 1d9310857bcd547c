#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the suite with
# warnings as errors, then once more under AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")"
bash tools/deps.sh --test
bash tools/check_layers.sh  # no source file includes a header of a layer above its own
jobs="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIE_WERROR=ON > /dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs" --timeout 300)

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DPIE_WERROR=ON -DPIE_SANITIZE=ON -DPIE_BENCH=OFF > /dev/null
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j"$jobs" --timeout 600)

# libFuzzer: a small clang build of the fuzz targets only, each run for 20 seconds.
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIE_FUZZ=ON \
  -DPIE_TESTS=OFF -DPIE_BENCH=OFF > /dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz-targets
for fuzzer in build-fuzz/fuzz/fuzz-*; do
  [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
  name="$(basename "$fuzzer")"
  mkdir -p "build-fuzz/corpus/$name"
  echo "fuzzing $name"
  "$fuzzer" -max_total_time=20 -print_final_stats=0 "build-fuzz/corpus/$name" > "build-fuzz/$name.log" 2>&1 || {
    tail -40 "build-fuzz/$name.log"; echo "$name found a crash"; exit 1; }
done

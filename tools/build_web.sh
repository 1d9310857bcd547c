#!/usr/bin/env bash
# Builds the game for web browsers (WebAssembly, WebGL 2) into OUT/site, a plain static site
# that any web server can host:
#   tools/build_web.sh [OUT] [NATIVE]
# OUT defaults to build-web. The asset packages come from the desktop build tree NATIVE
# (default: build, the tree of ./test.sh and ./play.sh), whose packer makes them. Libraries
# Emscripten lacks are built once from Debian's sources into OUT/deps (tools/web_deps.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "${1:-$root/build-web}" && cd "${1:-$root/build-web}" && pwd)"
native="${2:-$root/build}"
jobs="${PIE_JOBS:-$(nproc)}"
# Emscripten's JavaScript tools need Debian's Node modules when another Node comes first on PATH.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

bash "$root/tools/deps.sh" --web
if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIE_WERROR=ON > /dev/null
fi
cmake --build "$native" --target packages -j"$jobs" > /dev/null
bash "$root/tools/web_deps.sh" "$out/deps" "$jobs"

emcmake cmake -S "$root" -B "$out/game" -DCMAKE_BUILD_TYPE=Release -DPIE_WERROR=ON -DPIE_TESTS=OFF \
  -DPIE_BENCH=OFF -DPIE_TOOLS=OFF -DCMAKE_EXE_LINKER_FLAGS="${PIE_WEB_LINK_FLAGS:-}" "-DPIE_WEB_PREFIX=$out/deps/prefix" "-DPIE_WEB_DATA=$native/data" > /dev/null
cmake --build "$out/game" --target pie-party -j"$jobs"

# The site: the page and its files, the program, and the packages.
site="$out/site"
rm -rf "$site.tmp"
mkdir -p "$site.tmp"
cp -r "$root/web/." "$site.tmp/"
rm "$site.tmp/README.md"  # notes for this tree's developers, not part of the site
cp "$out/game/pie-party.js" "$out/game/pie-party.wasm" "$out/game/pie-party.data" "$site.tmp/"
# The service worker keeps this build's files; a new build (another version) replaces them.
version="$(cat "$site.tmp"/pie-party.{js,wasm,data} "$root"/web/* 2> /dev/null | sha256sum | cut -c1-16)"
sed -i "s/@BUILD_VERSION@/$version/" "$site.tmp/service-worker.js"
# The page and the service worker check the packages they are given against the build's.
packages_sha256="$(sha256sum "$site.tmp/pie-party.data" | cut -d' ' -f1)"
packages_size="$(stat -c %s "$site.tmp/pie-party.data")"
sed -i -e "s/@PACKAGES_SHA256@/$packages_sha256/" -e "s/@PACKAGES_SIZE@/$packages_size/" \
  "$site.tmp/page.js" "$site.tmp/service-worker.js"
rm -rf "$site"
mv "$site.tmp" "$site"
echo "web build: $site (version $version)"

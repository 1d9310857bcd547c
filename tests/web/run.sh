#!/usr/bin/env bash
# Runs the browser tests against a web build (a first visit played through and a reload, then
# the page's answers to a browser or network that lets it down, then the title's music held
# for the first touch), after the page's own SHA-256:
#   tests/web/run.sh [WEB_BUILD] [DESKTOP_GAME]
# WEB_BUILD defaults to build-web (tools/build_web.sh makes WEB_BUILD/site), DESKTOP_GAME to
# build/pie-party. playwright-core (no browser of its own: it drives Debian's Chromium), at the
# version the tests were written against, is installed from npm into WEB_BUILD/node once.
# Pictures and the console log go to WEB_BUILD/test-output.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
web="$(cd "${1:-$root/build-web}" && pwd)"
game="${2:-$root/build/pie-party}"
if [ ! -d "$web/node/node_modules/playwright-core" ]; then
  mkdir -p "$web/node"
  [ -f "$web/node/package.json" ] || echo '{ "private": true }' > "$web/node/package.json"
  (cd "$web/node" && npm install --no-audit --no-fund --silent playwright-core@1.66.1 > /dev/null)
fi
rm -rf "$web/test-output"
node "$root/tests/web/sha256_test.js"
NODE_PATH="$web/node/node_modules" node "$root/tests/web/browser_play.js" "$web/site" "$game" "$web/test-output"
NODE_PATH="$web/node/node_modules" node "$root/tests/web/browser_failures.js" "$web/site" "$web/test-output"
NODE_PATH="$web/node/node_modules" node "$root/tests/web/browser_sound.js" "$web/site" "$web/test-output"

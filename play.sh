#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game; options pass through (see --help).
set -euo pipefail
cd "$(dirname "$0")"
if [ "${1:-}" = "--web" ]; then
  # The web version: built into build-web/site and served on this machine's network.
  port="${PIE_WEB_PORT:-8080}"
  bash tools/build_web.sh build-web build
  lan="$(hostname -I 2> /dev/null | awk '{print $1}')"
  echo "Pie Party on the web:"
  echo "  on this machine:           http://localhost:$port/"
  [ -n "$lan" ] && echo "  a phone on the same network: http://$lan:$port/"
  exec python3 -m http.server "$port" --bind 0.0.0.0 --directory build-web/site
fi
bash tools/deps.sh
# The same build tree and settings as ./test.sh, so switching between the two rebuilds nothing.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIE_WERROR=ON > /dev/null
cmake --build build --target pie-party packages -j"$(nproc)"
exec ./build/pie-party "$@"

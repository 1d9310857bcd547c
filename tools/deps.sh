#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, only when one is missing.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libbullet-dev libopenal-dev nlohmann-json3-dev libssl-dev
  libglm-dev libstb-dev libzip-dev fonts-comfortaa
  libgtest-dev libgmock-dev libbenchmark-dev
)
web=(emscripten dpkg-dev chromium)  # the browser build, from Debian's sources, and its browser
if [ "${1:-}" = "--test" ]; then
  packages+=(xvfb xauth clang-14 libclang-rt-14-dev "${web[@]}")
  # The browser test's driver comes from npm; a Node installed from elsewhere brings its own.
  command -v npm > /dev/null || packages+=(npm)
fi
if [ "${1:-}" = "--web" ]; then
  packages+=("${web[@]}")
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

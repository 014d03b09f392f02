#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need. Safe to run again.
# --web adds what the browser build and its Chromium test need (scripts/web.sh passes it).
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git python3 python3-matplotlib python3-scipy
  libbullet-dev libsdl2-dev libepoxy-dev libglm-dev nlohmann-json3-dev libstb-dev libopenal-dev
  libgl1-mesa-dri libegl-mesa0 libegl1 libgles2
  fonts-dejavu-core
  libgtest-dev libgmock-dev googletest libbenchmark-dev valgrind
  clang-16 libclang-rt-16-dev clang-format-16 lld xvfb xdotool
)
if [ "${1:-}" = --web ]; then
  packages+=(emscripten chromium python3)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo_cmd=(); else sudo_cmd=(sudo); fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

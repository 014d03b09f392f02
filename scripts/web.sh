#!/usr/bin/env bash
# The game in a browser: installs what is missing, builds the WebAssembly version into build-web/
# (or $FISTFUL_WEB_BUILD_DIR) and serves it on 127.0.0.1.
#   scripts/web.sh           build, then serve until Ctrl-C (prints the address to open)
#   scripts/web.sh --build   build only
#   scripts/web.sh --test    build, then the page tests in headless Chromium (the CI check): the first
#                            level, the bad-option pages, a new build replacing an installed one,
#                            the connection lost in play, and a long autoplay run (3,000 frames)
#   scripts/web.sh --soak MIN build, then autoplay for MIN minutes in headless Chromium
# The wasm libraries (Bullet from Debian's source package, stb) are built once into
# $FISTFUL_WEB_CACHE (default ~/.cache/fistful-web), which later runs and other clones reuse.
# The page is single-threaded, so it runs without cross-origin isolation (in another site's iframe);
# FISTFUL_WEB_THREADS=1 builds the threaded variant instead (it needs an isolated page).
# FISTFUL_JOBS sets the build's jobs (default: one per core); FISTFUL_WEB_FLAGS the code generation
# flags of the page and its libraries (default: native wasm exceptions).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FISTFUL_WEB_BUILD_DIR:-$root/build-web}
cache=${FISTFUL_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/fistful-web}
port=${FISTFUL_WEB_PORT:-8631}
mode=serve
case "${1:-}" in
  "") ;;
  --build) mode=build ;;
  --test) mode=test ;;
  --soak)
    mode=soak
    minutes=${2:-30}
    [[ $minutes =~ ^[0-9]+$ ]] || { echo "web.sh: --soak needs whole minutes, not '$minutes'" >&2; exit 2; } ;;
  -h|--help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) echo "web.sh: unknown option '$1' (use --build, --test, --soak MINUTES or nothing)" >&2; exit 2 ;;
esac

"$root/scripts/setup.sh" --web
# Debian's node does not see Debian's node modules unless told where they are.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emver=$(cat /usr/share/emscripten/emscripten-version.txt 2>/dev/null || echo unknown)
jobs=${FISTFUL_JOBS:-$(nproc)}
threads=${FISTFUL_WEB_THREADS:-0}
if [ "$threads" = 1 ]; then variant=mt; thread_flag=-pthread; else variant=st; thread_flag=; fi

# Code generation for the libraries and the game alike: native wasm exceptions (emscripten's JS ones
# send every call that may throw through a JS wrapper). -msimd128 was measured too: no gain beside them,
# slower without them, and it would shut out browsers without wasm SIMD. The libraries' folder is keyed
# by these flags, so objects built with other flags are never linked in; the game's build reads them
# back from that folder (cmake/FistfulWeb.cmake). FISTFUL_WEB_FLAGS replaces them, to measure another set.
wasm_flags=${FISTFUL_WEB_FLAGS:--fwasm-exceptions}

# --- the wasm libraries, once per emscripten version, thread variant and flag set ------------------
deps=$cache/emscripten-$emver/deps-$variant-$(printf '%s' "$wasm_flags" | sha1sum | cut -c1-8)
build_deps() {
  local work=$cache/work
  rm -rf "$work" "$deps"
  mkdir -p "$work/apt/lists/partial" "$work/apt/parts" "$deps/lib" "$deps/include"
  # Bullet's source from Debian: the machine's own package sources, as source entries in a private
  # sources folder and lists folder, so the machine's apt set-up is untouched.
  : >"$work/apt/sources.list"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$work/apt/parts/$(basename "$f")"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^deb \(.*\)/deb-src \1/p' "$f" >>"$work/apt/sources.list"
  done
  local apt=(-o Dir::Etc::SourceList="$work/apt/sources.list" -o Dir::Etc::SourceParts="$work/apt/parts"
             -o Dir::State::Lists="$work/apt/lists" -o Debug::NoDropPrivs=1 -o APT::Sandbox::User=root)
  apt-get "${apt[@]}" -qq update
  (cd "$work" && apt-get "${apt[@]}" -qq source --download-only bullet)
  tar -C "$work" -xf "$work"/bullet_*.orig.tar.*
  local src
  src=$(find "$work" -maxdepth 1 -type d -name 'bullet3-*' | head -1)
  emcmake cmake -S "$src" -B "$work/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$thread_flag $wasm_flags" -DCMAKE_CXX_FLAGS="$thread_flag $wasm_flags" -DCMAKE_INSTALL_PREFIX="$deps" \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DUSE_GLUT=OFF \
    -DBUILD_SHARED_LIBS=OFF -DINSTALL_LIBS=ON >"$work/bullet-configure.log" 2>&1 ||
    { echo "web.sh: configuring Bullet for wasm failed; see $work/bullet-configure.log" >&2; return 1; }
  cmake --build "$work/bullet-build" -j "$jobs" --target BulletDynamics BulletCollision LinearMath \
    >"$work/bullet-build.log" 2>&1 ||
    { echo "web.sh: building Bullet for wasm failed; see $work/bullet-build.log" >&2; return 1; }
  find "$work/bullet-build" -name 'lib*.a' \( -name 'libBulletDynamics.a' -o -name 'libBulletCollision.a' \
    -o -name 'libLinearMath.a' \) -exec cp {} "$deps/lib/" \;
  mkdir -p "$deps/include/bullet"
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$deps/include/bullet/" \;)
  # Header-only libraries are copied, not linked: the host's /usr/include must stay off the path.
  cp -r /usr/include/glm /usr/include/nlohmann "$deps/include/"
  cp -r /usr/include/stb "$deps/include/"
  # stb's implementations (Debian ships them as a shared library): one object each, so the kit's own
  # stb_truetype implementation is never linked twice.
  local name
  for name in image image_write vorbis rect_pack truetype; do
    # stb_vorbis carries its implementation unless told STB_VORBIS_HEADER_ONLY; the rest need the macro.
    printf '#define STB_%s_IMPLEMENTATION\n#include <stb_%s.h>\n' "${name^^}" "$name" >"$work/stb_$name.c"
    emcc -O2 $thread_flag $wasm_flags -w -I"$deps/include/stb" -c "$work/stb_$name.c" -o "$work/stb_$name.o"
  done
  emar rcs "$deps/lib/libstb.a" "$work"/stb_*.o
  rm -rf "$work"
  printf '%s\n' "$wasm_flags" >"$deps/flags"
  touch "$deps/.complete"
}
mkdir -p "$cache"
# One builder at a time: a second run waits, then finds the libraries made.
exec 9>"$cache/.lock"
flock 9
if [ ! -f "$deps/.complete" ]; then
  echo "web.sh: building the wasm libraries into $deps (once)"
  start=$(date +%s)
  build_deps
  echo "web.sh: wasm libraries built in $(( $(date +%s) - start )) s"
fi
flock -u 9

# --- the game ----------------------------------------------------------------------------------------
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
web_threads=$([ "$threads" = 1 ] && echo ON || echo OFF)
if [ ! -f "$build/CMakeCache.txt" ]; then
  emcmake cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DFISTFUL_WEB_DEPS="$deps" -DFISTFUL_WEB_THREADS="$web_threads" >/dev/null
else
  emcmake cmake -S "$root" -B "$build" -DFISTFUL_WEB_DEPS="$deps" -DFISTFUL_WEB_THREADS="$web_threads" >/dev/null
fi
cmake --build "$build" -j "$jobs"
page=$build/app
echo "web.sh: the page is in $page"

case $mode in
  build) exit 0 ;;
  test)
    ctest --test-dir "$build" --output-on-failure
    python3 "$root/tests/web/page_test.py" --page "$page"
    python3 "$root/tests/web/options_test.py" --page "$page"
    python3 "$root/tests/web/update_test.py" --page "$page"
    python3 "$root/tests/web/connection_test.py" --page "$page"
    # Long enough for the frame-600 report and eight levels, at a small size so two cores keep up.
    exec python3 "$root/tests/web/long_test.py" --page "$page" --frames 3000 --min-levels 8 --query "&size=270x480" ;;
  soak)
    exec python3 "$root/tests/web/long_test.py" --page "$page" --minutes "$minutes" --min-levels 1 ;;
  serve)
    echo "web.sh: serving on http://127.0.0.1:$port/ ; open it with:"
    echo "  chromium http://127.0.0.1:$port/"
    isolate=()
    [ "$threads" = 1 ] && isolate=(--isolate)
    exec python3 "$root/scripts/web_serve.py" --dir "$page" --port "$port" "${isolate[@]}" ;;
esac

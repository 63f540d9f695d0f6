#!/usr/bin/env bash
# Builds the libraries of the web build (SDL2, freetype, HarfBuzz, SDL2_ttf, SDL2_mixer,
# SDL2_image, SQLite, Box2D with cmake/patches/box2d-no-timer.patch) for WebAssembly with
# Debian's emscripten, from Debian's own source packages: nothing comes from anywhere else.
#
# Each library is kept in ${TUMBRIX_WEB_CACHE:-~/.cache/tumbrix-web}/<lib>-<debian version>/,
# outside the clone, so a second build (or another clone) does not build it again. Writes
# build/web-deps.cmake, which the web preset reads to find them.
#
# --browser also installs what the browser test needs (Debian's chromium).
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
cache="${TUMBRIX_WEB_CACHE:-$HOME/.cache/tumbrix-web}"
jobs="${TUMBRIX_WEB_JOBS:-$(nproc)}"

packages=(emscripten dpkg-dev tcl python3-fonttools fonts-wqy-microhei
  cmake ninja-build build-essential python3)
[ "${1:-}" = "--browser" ] && packages+=(chromium)

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

install_packages() {
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "build-web-deps: installing ${missing[*]}"
  $sudo apt-get update -qq
  $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends \
    "${missing[@]}" </dev/null
}

# The Debian version of a source package: the installed one when a binary of it is
# installed, else the candidate apt would install.
source_version() {
  local binary="$1" v
  v="$(dpkg-query -W -f='${source:Version}' "$binary" 2>/dev/null || true)"
  if [ -z "$v" ]; then
    v="$(apt-cache show --no-all-versions "$binary" 2>/dev/null |
      sed -n 's/^Source: .*(\(.*\))$/\1/p; s/^Version: //p' | head -1)"
  fi
  [ -n "$v" ] || { echo "build-web-deps: no version of $binary known to apt" >&2; exit 1; }
  echo "$v"
}

# shellcheck source=scripts/debian-sources.sh
. "$(dirname "$0")/debian-sources.sh"

# Source lines for the Debian mirrors already configured, if there are none yet.
ensure_debian_sources() {
  apt-cache showsrc --only-source "$1" 2>/dev/null | grep -q "^Version: " && return 0
  add_debian_sources && return 0
  echo "build-web-deps: no Debian mirror configured to take $1's source from" >&2
  exit 1
}

# Unpacks source package $1 at version $2 into the current folder; prints its folder.
fetch_source() {
  ensure_debian_sources "$1"
  # apt fetches as its own user when it can
  if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then chown _apt .; fi
  apt-get source -qq --only-source "$1=$2" >/dev/null 2>&1 ||
    { echo "build-web-deps: apt-get source $1=$2 failed" >&2; exit 1; }
  find . -mindepth 1 -maxdepth 1 -type d | head -1
}

export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
cflags=(-O2)

# Builds library $1 (source package $2, version of binary package $3) with function $4 run in
# the unpacked source with $out as the install folder, unless the cache has it already.
build_lib() {
  local name="$1" srcpkg="$2" version out tmp src
  version="$(source_version "$3")"
  out="$cache/$name-$version"
  eval "dir_${name//-/_}=\"$out\""
  [ -f "$out/.done" ] && return 0
  echo "build-web-deps: building $name $version"
  tmp="$(mktemp -d)"
  (
    cd "$tmp"
    src="$(fetch_source "$srcpkg" "$version")"
    cd "$src"
    mkdir -p "$tmp/out/include" "$tmp/out/lib"
    out="$tmp/out" "$4" >"$tmp/build.log" 2>&1 ||
      { tail -30 "$tmp/build.log"; echo "build-web-deps: $name failed" >&2; exit 1; }
  )
  mkdir -p "$cache"
  rm -rf "$out"
  mv "$tmp/out" "$out"
  touch "$out/.done"
  rm -rf "$tmp"
}

# Compiles the given C/C++ files in parallel into static library $out/lib/$1.
compile_archive() {
  local archive="$1" compiler="$2"; shift 2
  mkdir -p objs
  printf '%s\n' "$@" | xargs -P "$jobs" -I{} sh -c \
    'f="{}"; o="objs/$(echo "$f" | tr / _).o"; '"$compiler"' -c "$f" -o "$o" $EXTRA'
  emar rcs "$out/lib/$archive" objs/*.o
}

sdl2() {
  emcmake cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DSDL_SHARED=OFF \
    -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DCMAKE_INSTALL_PREFIX="$out"
  ninja -C build -j "$jobs" install
}

freetype() {
  emcmake cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON -DCMAKE_INSTALL_PREFIX="$out"
  ninja -C build -j "$jobs" install
}

harfbuzz() {
  EXTRA="${cflags[*]} -DHAVE_FREETYPE=1 -DHB_NO_MT -I$dir_freetype/include/freetype2" \
    compile_archive libharfbuzz.a em++ src/harfbuzz.cc
  mkdir -p "$out/include/harfbuzz"
  cp src/hb.h src/hb-*.h "$out/include/harfbuzz/"
}

sdl2_ttf() {
  EXTRA="${cflags[*]} -DTTF_USE_HARFBUZZ=1 -I$dir_sdl2/include/SDL2 \
    -I$dir_freetype/include/freetype2 -I$dir_harfbuzz/include/harfbuzz" \
    compile_archive libSDL2_ttf.a emcc SDL_ttf.c
  mkdir -p "$out/include/SDL2"
  cp SDL_ttf.h "$out/include/SDL2/"
}

# WAVE is the only format the game's sounds come in.
sdl2_mixer() {
  EXTRA="${cflags[*]} -DMUSIC_WAV -Iinclude -Isrc -Isrc/codecs -I$dir_sdl2/include/SDL2" \
    compile_archive libSDL2_mixer.a emcc src/*.c src/codecs/*.c
  mkdir -p "$out/include/SDL2"
  cp include/SDL_mixer.h "$out/include/SDL2/"
}

# PNG in and out (screenshots) through the bundled stb and miniz.
sdl2_image() {
  EXTRA="${cflags[*]} -DLOAD_PNG -DUSE_STBIMAGE -DLOAD_BMP -I$dir_sdl2/include/SDL2" \
    compile_archive libSDL2_image.a emcc IMG.c IMG_png.c IMG_stb.c IMG_bmp.c
  mkdir -p "$out/include/SDL2"
  cp SDL_image.h "$out/include/SDL2/"
}

# The amalgamation is generated natively (tclsh), then compiled for the web.
sqlite() {
  mkdir -p native && (cd native && ../configure --disable-tcl >/dev/null && make sqlite3.c)
  EXTRA="${cflags[*]} -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION" \
    compile_archive libsqlite3.a emcc native/sqlite3.c
  cp native/sqlite3.h "$out/include/"
}

# Header-only: its headers alone, without the rest of /usr/include.
nlohmann_json() {
  cp -r include/nlohmann "$out/include/"
}

box2d() {
  patch -p1 -s -i "$repo/cmake/patches/box2d-no-timer.patch"
  EXTRA="${cflags[*]} -DB2_NO_TIMER -Iinclude -Isrc -w" \
    compile_archive libbox2d.a em++ src/*/*.cpp
  cp -r include/box2d "$out/include/"
}

install_packages
# Box2D's folder is keyed by the patch too: a changed patch builds it again.
patch_key="$(sha256sum "$repo/cmake/patches/box2d-no-timer.patch" | cut -c1-8)"
build_lib sdl2 libsdl2 libsdl2-dev sdl2
build_lib freetype freetype libfreetype-dev freetype
build_lib harfbuzz harfbuzz libharfbuzz-dev harfbuzz
build_lib sdl2-ttf libsdl2-ttf libsdl2-ttf-dev sdl2_ttf
build_lib sdl2-mixer libsdl2-mixer libsdl2-mixer-dev sdl2_mixer
build_lib sdl2-image libsdl2-image libsdl2-image-dev sdl2_image
build_lib sqlite sqlite3 libsqlite3-dev sqlite
build_lib "box2d-$patch_key" box2d libbox2d-dev box2d
build_lib nlohmann-json nlohmann-json3 nlohmann-json3-dev nlohmann_json

mkdir -p "$repo/build"
{
  echo "# Written by scripts/build-web-deps.sh: the web build's libraries."
  for lib in sdl2 freetype harfbuzz sdl2_ttf sdl2_mixer sdl2_image sqlite "box2d_$patch_key" \
    nlohmann_json; do
    v="dir_$lib"
    echo "list(APPEND TUMBRIX_WEB_PREFIXES \"${!v}\")"
  done
} >"$repo/build/web-deps.cmake"
echo "build-web-deps: libraries in $cache"

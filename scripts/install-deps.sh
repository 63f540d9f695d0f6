#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need (and rsvg-convert, to look
# at the autoplay report's plots as PNG; a virtual display and xdotool for the windowed soak).
# Idempotent: apt-get runs only when a package or the Box2D source is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang
  libbox2d-dev libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev
  fonts-wqy-microhei
  libgtest-dev libgmock-dev libbenchmark-dev sqlite3 libclang-rt-14-dev
  libcpp-httplib-dev libssl-dev libhiredis-dev libevent-dev redis-server redis-tools wrk
  librsvg2-bin
  xvfb xdotool x11-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

# Box2D's Debian source package, the same version as libbox2d-dev: the build compiles it with
# a small patch that takes the profiling timers out of every world step (see cmake/box2d.cmake).
# Without it the build falls back to the system library, with the same results, only slower.
repo="$(cd "$(dirname "$0")/.." && pwd)"
deps="$repo/build/deps"
box2d_version="$(dpkg-query -W -f='${source:Version}' libbox2d-dev)"

box2d_source_listed() {
  apt-cache showsrc --only-source box2d 2>/dev/null | grep -qx "Version: $box2d_version"
}

# shellcheck source=scripts/debian-sources.sh
. "$repo/scripts/debian-sources.sh"

fetch_box2d_source() {
  [ "$(cat "$deps/box2d/.debian-version" 2>/dev/null)" = "$box2d_version" ] && return 0
  box2d_source_listed || add_debian_sources || return 1
  box2d_source_listed || return 1
  local tmp
  tmp="$(mktemp -d)"
  # apt fetches as its own user when it can
  if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then chown _apt "$tmp"; fi
  (cd "$tmp" && apt-get source -qq --only-source "box2d=$box2d_version" >/dev/null) || {
    rm -rf "$tmp"
    return 1
  }
  mkdir -p "$deps"
  rm -rf "$deps/box2d"
  mv "$tmp"/box2d-*/ "$deps/box2d"
  echo "$box2d_version" >"$deps/box2d/.debian-version"
  rm -rf "$tmp"
}

fetch_box2d_source ||
  echo "install-deps: Box2D's source package is not available; using the system library"

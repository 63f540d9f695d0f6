#!/usr/bin/env bash
# Runs the game in a window, or the headless autoplay demo when there is no display.
set -euo pipefail
bin="$1"; shift
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" "$@"
fi
echo "run-game: no display; running the headless autoplay demo"
exec "$bin" --headless --autoplay 5 "$@"

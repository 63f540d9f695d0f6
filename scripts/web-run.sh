#!/usr/bin/env bash
# Serves the built web game and the leaderboard from one tumbrix-server on every address of
# this machine, and prints the links to open (a phone on the same network takes the second).
set -euo pipefail
server="$1" site="$2" port="${3:-6088}"
mkdir -p build/web
echo "web-run: on this machine: http://127.0.0.1:$port/"
for address in $(hostname -I 2>/dev/null); do
  case "$address" in *:*) continue ;; esac  # IPv6: the phone's browser wants brackets; skip
  echo "web-run: on a phone on the same network: http://$address:$port/"
done
exec "$server" --host 0.0.0.0 --port "$port" --db build/web/leaderboard.sqlite --web "$site"

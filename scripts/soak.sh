#!/bin/sh
# A monkey soak with the remote switches on, against a leaderboard server of its own (the
# start data, ranks and saves the scoreboard and the fuel countdown wait for).
#   scripts/soak.sh BUILD_DIR FRAMES SEED
# The server listens on a free port and keeps its board in a scratch folder; both go when the
# run ends. The game's exit code is the script's.
set -eu
build=$1
frames=$2
seed=$3
scratch=$(mktemp -d)
server_pid=
cleanup() {
    if [ -n "$server_pid" ]; then
        kill "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT INT TERM

mkdir "$scratch/data"
: >"$scratch/server.out"
# Saves slower than a player would send them are refused, as a busy board does.
"$build/tumbrix-server" --port 0 --access-log "" --db "$scratch/board.sqlite" \
    --save-burst 2 --save-rate 0.02 >"$scratch/server.out" 2>"$scratch/server.err" &
server_pid=$!
# Its first line names the address it listens on.
api=
for _ in $(seq 100); do
    api=$(sed -n 's|^tumbrix-server listening on \(http://[^ ]*/api\).*|\1|p' "$scratch/server.out")
    [ -n "$api" ] && break
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$api" ]; then
    echo "soak: the leaderboard server did not start" >&2
    cat "$scratch/server.err" >&2
    exit 2
fi
echo "soak: leaderboard server at $api"
# Every eighth seed plays where the connectivity probe fails (a page the server does not serve):
# those seeds draw the connectivity guard (as every fourth does) and meet its offline panel.
probe="$api/basic/tx/starter/data/"
[ $((seed % 8)) -eq 0 ] && probe="$api/no-such-page"
"$build/tumbrix" --monkey "$frames" --seed "$seed" --monkey-remote --api "$api" --probe-url "$probe" \
    --data-dir "$scratch/data" --record "$build/monkey-$seed.tape"
